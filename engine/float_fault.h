#pragma once

#include <exception>
#include <string_view>

namespace blockcalc {

// The three floating-point faults that stop a calculation.
enum class FloatFaultKind { InvalidOperation, DivisionByZero, Overflow };

// The message the error box shows (a full stop is added there).
constexpr std::string_view FloatFaultMessage(FloatFaultKind kind) {
  switch (kind) {
    case FloatFaultKind::InvalidOperation:
      return "Invalid floating point operation";
    case FloatFaultKind::DivisionByZero:
      return "Floating point division by zero";
    case FloatFaultKind::Overflow:
      return "Floating point overflow";
  }
  return {};
}

class FloatFault : public std::exception {
 public:
  explicit FloatFault(FloatFaultKind kind) : kind_(kind) {}
  FloatFaultKind kind() const { return kind_; }
  const char* what() const noexcept override { return FloatFaultMessage(kind_).data(); }
  friend bool operator==(const FloatFault& a, const FloatFault& b) { return a.kind_ == b.kind_; }

 private:
  FloatFaultKind kind_;
};

}  // namespace blockcalc
