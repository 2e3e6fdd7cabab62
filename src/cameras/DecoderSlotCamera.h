#pragma once
// Putting a camera of the local platform on a picture of an IP decoder card.

#include "cameras/LocalPlatform.h"

// The decoder cards' input type that takes camera streams.
constexpr int kIpDecoderCardType = 14;

// Sends the camera's stream to the picture of the card (slot `card`) over the card's own channel
// and, when the card took it, records the camera and its main URL for that picture in the
// platform. A card showing several pictures gets the camera's sub-stream when it has one, so the
// card decodes smaller streams. Only cards of type 14; the send's result (1: the card took it).
int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera, CLocalPlatform& platform);
int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera);

// Records which camera a decoder channel (key (card << 16) | picture) shows, in the map that
// applies: in upper-platform mode the camera index's map of the processor at `device` (added when
// absent); else, with no outside platform or with MingSoft (kind 2), a channel the local
// platform's map already holds. The other outside platforms keep their own record.
void RecordChannelCamera(int key, int camera, bool upperPlatform, int device, int outsideEnabled, int outsideKind,
                         CLocalPlatform& platform);
