#pragma once
// Errors raised by the record module and by streams: one type for reads that
// fail (data cut short, a file that cannot be read) and one for failures of
// the operating system while creating or writing a file.

#include <stdexcept>
#include <string>

class ERecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EReadError : public ERecordError {
public:
    using ERecordError::ERecordError;
};

class EInOutError : public ERecordError {
public:
    using ERecordError::ERecordError;
};
