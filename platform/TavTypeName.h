#pragma once
// The readable C++ name of a dynamic type, for messages and class look-ups by name.

#include <QString>

#include <typeinfo>

QString demangledTypeName(const std::type_info& type);
