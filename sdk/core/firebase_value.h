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
  // value is not of this record's kind or lies outside its range.
  virtual bool TryWriteJson(const nlohmann::json& i_Value) = 0;
  // What TryWriteJson takes: "a boolean", "an integer in [0, 100]", "a string of at most 256
  // characters"...
  virtual std::string ExpectedKind() const = 0;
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

// A received text longer than MaxLength is refused.
class FirebaseStringValue : public FirebaseValue<std::string> {
 public:
  FirebaseStringValue(std::string i_Key, std::string i_DefaultValue, std::size_t i_MaxLength = 256)
      : FirebaseValue(std::move(i_Key), std::move(i_DefaultValue)), MaxLength(i_MaxLength) {}
  std::string Value() const override;
  void SetValue(const std::string& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string ExpectedKind() const override;

  std::size_t MaxLength;
};

// A received value outside ValueRange is refused like one of the wrong kind.
class FirebaseIntValue : public FirebaseValue<int> {
 public:
  FirebaseIntValue(std::string i_Key, int i_DefaultValue, engine::Range<int> i_Range)
      : FirebaseValue(std::move(i_Key), i_DefaultValue), ValueRange(i_Range) {}
  int Value() const override;
  void SetValue(const int& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string ExpectedKind() const override { return "an integer in " + ValueRange.Text(); }
  void ReadDefault(engine::ContentReader& i_Reader, const char* i_Field) {
    i_Reader.Field(i_Field, m_DefaultValue, ValueRange);
  }

  engine::Range<int> ValueRange;
};

class FirebaseFloatValue : public FirebaseValue<float> {
 public:
  FirebaseFloatValue(std::string i_Key, float i_DefaultValue, engine::Range<float> i_Range)
      : FirebaseValue(std::move(i_Key), i_DefaultValue), ValueRange(i_Range) {}
  float Value() const override;
  void SetValue(const float& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string ExpectedKind() const override { return "a number in " + ValueRange.Text(); }
  void ReadDefault(engine::ContentReader& i_Reader, const char* i_Field) {
    i_Reader.Field(i_Field, m_DefaultValue, ValueRange);
  }

  engine::Range<float> ValueRange;
};

// Stored as 1 or 0; only a stored 1 reads as true.
class FirebaseBoolValue : public FirebaseValue<bool> {
 public:
  using FirebaseValue::FirebaseValue;
  bool Value() const override;
  void SetValue(const bool& i_Value) override;
  bool TryWriteJson(const nlohmann::json& i_Value) override;
  std::string ExpectedKind() const override { return "a boolean"; }
};

}  // namespace ZandorSDKSlim
