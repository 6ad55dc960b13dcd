/*
 * Finds a RecordFields row by name, addresses a field's bytes by its row's offset, and reads or
 * writes Number fields as little-endian values of the row's width.
 */
#include "sauce/record_fields.h"

namespace sauce {

const FieldInfo* FieldNamed(std::string_view name) {
  for (const FieldInfo& f : RecordFields)
    if (f.name == name) return &f;
  return nullptr;
}

char* FieldBytes(Record& record, Field field) {
  return reinterpret_cast<char*>(&record) + FieldOf(field).offset;
}

const char* FieldBytes(const Record& record, Field field) {
  return reinterpret_cast<const char*>(&record) + FieldOf(field).offset;
}

uint32_t NumberOf(const Record& record, Field field) {
  const FieldInfo& f = FieldOf(field);
  uint32_t value = 0;
  // The highest byte goes in first: 0x10 0x27 in a 2-byte field gives 0x2710, which is 10000.
  for (int i = f.width - 1; i >= 0; --i) value = value << 8 | uint8_t(FieldBytes(record, field)[i]);
  return value;
}

void SetNumber(Record& record, Field field, uint32_t value) {
  const FieldInfo& f = FieldOf(field);
  // Bytes beyond the width are dropped: 70000 (0x11170) in two bytes stores 0x70 0x11, which reads
  // back as 4464.
  for (int i = 0; i < f.width; ++i, value >>= 8) FieldBytes(record, field)[i] = char(value & 0xFF);
}

}  // namespace sauce
