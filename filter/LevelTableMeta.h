#pragma once

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

// The threshold element asked for its table (the "output-table" property) computes each frame's
// levels from the whole frame but hands the pixels on unchanged, with this meta: the byte that
// its mode writes into a pixel for each blue value. Whoever shows the frame applies the table
// to the pixels it shows, so that a picture shown smaller than the camera's frame costs the
// work of its own size. The plug-in and the program each register the meta by name; the
// program never links the plug-in.

inline constexpr const char* LevelTableMetaName = "TalwickLevelTableMeta";
inline constexpr const char* LevelTableField = "table";

using OutputLevelTable = std::array<uint8_t, 256>;

// Registers the meta once a process; call it before streaming starts (element class set-up,
// program start), not from two threads at once.
inline const GstMetaInfo* RegisterLevelTableMeta()
{
    if (const GstMetaInfo* pInfo = gst_meta_get_info(LevelTableMetaName))
        return pInfo;
    static const gchar* tags[] = {nullptr};
    return gst_meta_register_custom(LevelTableMetaName, tags, nullptr, nullptr, nullptr);
}

// Adds the table to a writable buffer.
inline void AttachLevelTable(GstBuffer* pBuffer, const OutputLevelTable& table)
{
    GstCustomMeta* pMeta = gst_buffer_add_custom_meta(pBuffer, LevelTableMetaName);
    if (pMeta == nullptr)
        return;
    GBytes* pBytes = g_bytes_new(table.data(), table.size());
    gst_structure_set(gst_custom_meta_get_structure(pMeta), LevelTableField, G_TYPE_BYTES, pBytes, nullptr);
    g_bytes_unref(pBytes);
}

// The table a buffer carries; none when its pixels are to be shown as they are.
inline std::optional<OutputLevelTable> FindLevelTable(GstBuffer* pBuffer)
{
    // Before the plug-in was ever loaded nobody can have attached one.
    if (pBuffer == nullptr || gst_meta_get_info(LevelTableMetaName) == nullptr)
        return std::nullopt;
    GstCustomMeta* pMeta = gst_buffer_get_custom_meta(pBuffer, LevelTableMetaName);
    if (pMeta == nullptr)
        return std::nullopt;
    GBytes* pBytes = nullptr;
    if (!gst_structure_get(gst_custom_meta_get_structure(pMeta), LevelTableField, G_TYPE_BYTES, &pBytes, nullptr))
        return std::nullopt;
    std::optional<OutputLevelTable> table;
    gsize nSize = 0;
    const void* pData = g_bytes_get_data(pBytes, &nSize);
    if (nSize == OutputLevelTable().size()) {
        table.emplace();
        std::copy_n(static_cast<const uint8_t*>(pData), nSize, table->begin());
    }
    g_bytes_unref(pBytes);
    return table;
}
