/*
 * Seeds the route table so that array index k holds output k + 1.
 */
#include "wall/view/OutputChannelModel.h"

COutputChannelModel::COutputChannelModel()
{
    for (int k = 0; k < kCrosspoints; ++k)
        crosspoints[k] = {k + 1, k + 1, 2};
}
