// Objective-C type encodings, as the bridge reads them: the size of a scalar
// character, a conservative size of any encoded type (every member of an
// aggregate counts as at least one 8-byte unit), stepping over one type,
// skipping method qualifiers and a structure's name, the length of one type
// description in a method signature (frame-offset digits included) and the
// frame length a signature asks for.
//
// The sizing and stepping functions stop the process through the bridge's
// assertion message on a character they do not support: the encodings they
// see are the registrar's own.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// 8, 4, 2 or 1 for the scalar characters; 0 for every other character.
int tavrine_get_primitive_size(char type);

// Conservative size of the type at the start of `type` (qualifiers skipped).
size_t tavrine_objc_type_size(const char* type);

// The position just after the type at the start of `type`.
const char* objc_skip_type(const char* type);

// The first character that is not a method qualifier (r n N o O R V).
const char* tavrine_skip_encoding_flags(const char* type);

// Just after the first '=' of `type`, or `type` itself when it has none.
const char* tavrine_skip_type_name(const char* type);

// Length of one type description of a method signature, with the decimal
// digits of its frame offset.
int32_t get_type_description_length(const char* type);

// The frame length of a method from its full type encoding (return type,
// declared frame size, then every argument with its offset): the larger of
// the declared size and the sum of the arguments' conservative sizes raised
// to multiples of 8, plus 128. False, without a message, when the encoding
// holds a character the bridge does not support, so that the caller can fall
// back to another source instead of stopping.
bool tavrine_frame_length_from_encoding(const char* types, uint32_t* length);
}

// The layout a C compiler gives the type at the start of an encoding: its
// size and alignment, with members at their natural alignment, and which of
// its first two eightbytes hold integer-class members (integers, pointers,
// objects, selectors) and which floating-point ones (bit 0: the first
// eightbyte, bit 1: the second). A pointer counts as one member whatever it
// points to. Characters the bridge does not know take no room.
struct TavrineNaturalLayout {
  size_t size;
  size_t align;
  uint8_t integer_eightbytes;
  uint8_t float_eightbytes;

  // An eightbyte of floating-point members only travels in a vector
  // register; any other in a general-purpose one.
  bool is_float_eightbyte(size_t eightbyte) const {
    uint8_t bit = static_cast<uint8_t>(1u << eightbyte);
    return (float_eightbytes & bit) != 0 && (integer_eightbytes & bit) == 0;
  }
};
TavrineNaturalLayout tavrine_natural_layout(const char* type);
