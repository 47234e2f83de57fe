/*
 * Builds the readable message for a node error from a fixed phrase and the offset, in one of two
 * sentence patterns; no error gives an empty string.
 */
#include "XmlNodeScanner.h"

#include <cstdio>

std::string XmlNodeErrorMessage(XmlNodeError error, uint32_t offset)
{
    // Each error case sets exactly one of these, and that choice picks the pattern. A new
    // enumerator needs its own case, or both stay null and the second format receives a null
    // string.
    const char* incorrect = nullptr;
    const char* unterminated = nullptr;
    switch (error) {
    case XmlNodeError::None: return {};
    case XmlNodeError::TagNameCharacter: incorrect = "tag name character"; break;
    case XmlNodeError::BangTag: incorrect = "! tag"; break;
    case XmlNodeError::CommentTag: incorrect = "comment tag"; break;
    case XmlNodeError::Tag: incorrect = "tag"; break;
    case XmlNodeError::TagLength: incorrect = "tag length"; break;
    case XmlNodeError::UnterminatedElementTag: unterminated = "Element tag"; break;
    case XmlNodeError::UnterminatedEndTag: unterminated = "Element end tag"; break;
    case XmlNodeError::UnterminatedCData: unterminated = "CDATA Section"; break;
    case XmlNodeError::UnterminatedInstruction: unterminated = "Processing instruction"; break;
    case XmlNodeError::UnterminatedComment: unterminated = "Comment"; break;
    case XmlNodeError::UnterminatedDoctype: unterminated = "Doctype"; break;
    case XmlNodeError::UnterminatedTag: unterminated = "tag"; break;
    }
    // The longest result, "Processing instruction" with an eleven-character number, takes 58 bytes
    // with its terminator; longer phrases need this checked again.
    char message[64];
    if (incorrect)
        std::snprintf(message, sizeof message, "Incorrect %s at offset %d", incorrect, static_cast<int>(offset));
    else
        std::snprintf(message, sizeof message, "%s at offset %d unterminated", unterminated, static_cast<int>(offset));
    return message;
}
