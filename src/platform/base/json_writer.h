#pragma once

#include <string>
#include <string_view>

namespace stage {

// A small streaming JSON writer: the caller emits keys and values in order,
// the writer puts commas and escapes.
class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(double d);
    JsonWriter& value(int i);
    JsonWriter& value(bool b);
    JsonWriter& null();
    // A value that is already JSON.
    JsonWriter& raw(std::string_view json);

    const std::string& str() const { return out_; }
    static std::string quote(std::string_view s);

  private:
    void separate();
    std::string out_;
    bool needComma_ = false;
    bool afterKey_ = false;
};

}  // namespace stage
