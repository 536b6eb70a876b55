// Facts about the running application and screen.
#pragma once

#include <string>

namespace engine {

// Explicit values keep each constant's number fixed even if the list is reordered; a
// value-initialised variable reads as NotReachable.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
// Numbered implicitly from 0, so inserting an entry anywhere but at the end shifts the values
// after it.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WebGLPlayer };

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);
std::string persistentDataPath();
std::string streamingAssetsPath();
std::string temporaryCachePath();
std::string dataPath();  // the content root
std::string version();
std::string systemLanguage();
void SetSystemLanguage(const std::string& language);
NetworkReachability internetReachability();
void SetInternetReachability(NetworkReachability reachability);
RuntimePlatform platform();
bool isHeadless();
bool isQuitting();
void Quit();
}  // namespace Application

namespace Screen {
int width();
int height();
float dpi();
// Both parameters are ints, so swapped arguments still compile.
void SetResolution(int width, int height);
}  // namespace Screen

}  // namespace engine
