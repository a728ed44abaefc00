#pragma once
// Typed remote values: a key and a built-in default; the value in force lives in the stored
// settings under the key, so the last values received survive restarts.
#include "engine/content/content_reader.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ZandorSDKSlim {

// What the remote-configuration binding needs of any record, whatever its kind.
class IFirebaseValue {
 public:
  virtual ~IFirebaseValue() = default;
  virtual const std::string& GetKey() const = 0;
  // The value in force (stored, else default) as JSON: what the service gets as its default.
  virtual nlohmann::json CurrentAsJson() const = 0;
  // Writes a received value through to the stored settings. False, writing nothing, when the
  // value is not of this record's kind.
  virtual bool TryWriteJson(const nlohmann::json& i_Value) = 0;
  // "a boolean", "an integer", "a number", "a string".
  virtual std::string_view ExpectedKind() const = 0;
};

template <class T>
class FirebaseValue : public IFirebaseValue {
 public:
  FirebaseValue(std::string i_Key, T i_DefaultValue) : Key(std::move(i_Key)), m_DefaultValue(std::move(i_DefaultValue)) {}

  std::string Key;

  virtual T Value() const = 0;
  virtual void SetValue(const T& i_Value) = 0;
  const T& DefaultValue() const { return m_DefaultValue; }

  // Replaces the default; with i_UpdateValue also makes it the value in force.
  void SetToDefaultValue(const T& i_DefaultValue, bool i_UpdateValue) {
    m_DefaultValue = i_DefaultValue;
    if (i_UpdateValue) SetValue(i_DefaultValue);
  }

  const std::string& GetKey() const override { return Key; }
  nlohmann::json CurrentAsJson() const override { return nlohmann::json(Value()); }

  // The configured default, from the member named after the field.
  void ReadDefault(engine::ContentReader& i_Reader, const char* i_Field) { i_Reader.Field(i_Field, m_DefaultValue); }

 protected:
  T m_DefaultValue;
};

class FirebaseStringValue : public FirebaseValue<std::string> {
 public:
  using FirebaseValue::FirebaseValue;
  std::string Value() const override;
  void SetValue(const std::string& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string_view ExpectedKind() const override { return "a string"; }
};

class FirebaseIntValue : public FirebaseValue<int> {
 public:
  using FirebaseValue::FirebaseValue;
  int Value() const override;
  void SetValue(const int& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string_view ExpectedKind() const override { return "an integer"; }
};

class FirebaseFloatValue : public FirebaseValue<float> {
 public:
  using FirebaseValue::FirebaseValue;
  float Value() const override;
  void SetValue(const float& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string_view ExpectedKind() const override { return "a number"; }
};

// Stored as 1 or 0; only a stored 1 reads as true.
class FirebaseBoolValue : public FirebaseValue<bool> {
 public:
  using FirebaseValue::FirebaseValue;
  bool Value() const override;
  void SetValue(const bool& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string_view ExpectedKind() const override { return "a boolean"; }
};

}  // namespace ZandorSDKSlim
