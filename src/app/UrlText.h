#pragma once
// Camera and stream URLs as the operator and the log may see them.

#include <QString>

// The user part before the host (often "user:password") of every URL in the text becomes "***"
// ("rtsp://a:b@h/x" gives "rtsp://***@h/x"); a text without one is unchanged.
QString MaskUrlUserInfo(const QString& url);
