// A plain process-wide object, created on first use.
//
//   class Registry : public base::Singleton<Registry> {
//    public:
//     void Dispose() override;
//   };
//   Registry::Instance().Add(...);
#pragma once

#include <memory>

namespace base {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  // The instance; the first call creates it and runs its Init.
  static T& Instance() {
    if (!m_instance) {
      m_instance = std::make_unique<T>();
      m_instance->Init();
    }
    return *m_instance;
  }
  // Lets go of the instance without disposing it; the next Instance() makes
  // a new one.
  static void Release() { m_instance.reset(); }
  // Whether an instance is held (does not create one).
  static bool HasInstance() { return m_instance != nullptr; }

  virtual void Init() {}
  virtual void Dispose() = 0;

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> m_instance;
};

}  // namespace base
