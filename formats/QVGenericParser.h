#pragma once
// The base of the layered-document section parsers: the stream they read, which their owner has
// opened and positioned and keeps alive while they read.

#include "formats/TavInputStream.h"

#include <memory>

class QVGenericParser {
public:
    static std::shared_ptr<QVGenericParser> createWithInputStream(TavInputStream& stream)
    {
        return std::make_shared<QVGenericParser>(stream);
    }
    explicit QVGenericParser(TavInputStream& stream) : m_inputStream(&stream) {}
    virtual ~QVGenericParser() = default;

    TavInputStream& inputStream() const { return *m_inputStream; }
    void setInputStream(TavInputStream& stream) { m_inputStream = &stream; }

private:
    TavInputStream* m_inputStream;
};
