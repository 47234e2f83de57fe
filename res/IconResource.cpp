/*
 * Gives IDR_MAINFRAME its SVG resource path, every other number nullptr.
 */
#include "IconResource.h"

#include "Resource.h"

const char* FindIconResource(int nIconId)
{
    return nIconId == IDR_MAINFRAME ? ":/talwick/Talwick.svg" : nullptr;
}
