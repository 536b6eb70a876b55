// A development aid for the consent texts: placed in a scene, it asks the
// development server which privacy links the texts should carry and logs
// every link missing on either side.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

class GDPRCheak : public engine::Component {
  TN_COMPONENT(GDPRCheak)
 public:
  // The platform appended to GdprSettings::linkCheckUrl.
  std::string platform = "android";

  // The links of a text: what follows each "link=" up to ">", trimmed and
  // without a final "/".
  static std::vector<std::string> LinksIn(const std::string& text);
  // Logs the differences between the server's list and the texts' links.
  static void Compare(const std::vector<std::string>& listed, const std::string& texts);
  // Reads the server's reply and compares; logs what is wrong with it.
  static void HandleReply(const std::string& body, const std::string& texts);

  void Start() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine Check();
};
