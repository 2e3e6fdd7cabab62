#pragma once
// The network addresses of something inside the processor (an IP decoder card, a preview
// encoder, the processor itself) as a scenario gives them, and their form on the wire.

#include "devices/contrl/ContrlTypes.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

class ScenarioReader;

struct NetAddresses {
    QString ip, netmask, gateway;  // dotted IPv4, empty when not given
    QString mac;                   // "00-0C-30-A8-01-32", empty when not given

    bool HasIp() const { return !ip.isEmpty(); }
    // Reads the keys "ip", "netmask", "gateway" and "mac" and checks their forms.
    bool Read(ScenarioReader& in);
    // Adds the addresses that are given to a state object.
    void Write(QJsonObject* object) const;

    // The held form: each address a little-endian word whose most significant byte is the
    // first number of the dotted text, the MAC sixth byte first; absent addresses are 0.
    void ToHeld(uint32_t* ip, uint32_t* netmask, uint32_t* gateway, uint8_t (&mac)[6]) const;
    // The record of a card (or encoder) with its own network port.
    tagIPSLOTCARD_IP SlotCardRecord(int id) const;
    static NetAddresses FromHeld(uint32_t ip, uint32_t netmask, uint32_t gateway, const uint8_t (&mac)[6]);
};
