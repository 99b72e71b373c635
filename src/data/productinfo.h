#pragma once

// The product texts, fixed for the whole program: window captions, the login banner, the about box
// and the name of the default database file read them.
namespace ProductInfo {
inline constexpr const char16_t* Title = u"筠栎物业管理系统";
inline constexpr const char16_t* Edition = u"单机版 2013.1.0.0322";
inline constexpr const char16_t* Build = u"Build130322";
inline constexpr const char16_t* Code = u"YLFMS100";
// Base name of the default local database file in the home folder ("ylfms.db").
inline constexpr const char16_t* DatabaseBaseName = u"ylfms";
}  // namespace ProductInfo
