#pragma once
// The processor's serial loop-out as a device hung on it hears it. The line is one-way: what the
// device says back goes nowhere.

#include "Link.h"

class LoopLink : public Link {
public:
    using Link::Link;
    void Take(const QByteArray& bytes) { emit Received(bytes); }
    void Send(const QByteArray&) override {}
    void Drop() override {}
    bool IsConnection() const override { return false; }
    QString Source() const override { return QStringLiteral("loop-out"); }
};
