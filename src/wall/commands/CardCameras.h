#pragma once
// The cameras each camera platform records for the pictures of a decoder card's input, looked up
// in the platform's own lists: what a source change or a read-back puts into the windows' cells.

#include <vector>

class CCameraTreeIndex;
class CLocalPlatform;
class CMingSoftPlatform;

// The camera platform whose decoder-card cameras a source change puts back.
enum class CardCameraPlatform { Local, Outside, Upper };

// A camera recorded for one picture of a decoder card's input.
struct tagCardCamera {
    int nInput = 0;
    int nPicture = 0;
    int nCameraId = 0;
};

// Upper platform first, then the outside platform, else the local one.
CardCameraPlatform CardCameraPlatformOf(bool upperPlatform, bool outsidePlatform);

// The upper platform: the channel map of the processor at that position; a camera number counts
// only while the index names it and the name has a leaf in the tree. The id is the number.
std::vector<tagCardCamera> UpperCardCameras(const CCameraTreeIndex& index, int processor, int input);
// MingSoft: its channel map holds (group << 16) + camera; a camera still in the resource tree
// gives its record's id.
std::vector<tagCardCamera> OutsideCardCameras(CMingSoftPlatform& platform, int input);
// The local platform's cameras of the input's pictures.
std::vector<tagCardCamera> LocalCardCameras(const CLocalPlatform& platform, int input);
