#include "app/Language.h"

#include <map>

namespace {

struct StringEntry {
    uint id;
    const char16_t* text;
};

// The program's own texts (Simplified Chinese).
constexpr StringEntry kProgramStrings[] = {
    {962, u"快速置顶"},
    {1100, u"软件操作"},
    {1102, u"软件操作"},
    {1103, u"连接"},
    {1104, u"断开"},
    {1105, u"通讯"},
    {1106, u"拼接"},
    {1107, u"退出"},
    {1108, u"基本操作"},
    {1109, u"设置"},
    {1110, u"新开窗口"},
    {1111, u"测试"},
    {1112, u"独立监视器"},
    {1113, u"输入输出卡"},
    {1114, u"屏幕分组"},
    {1115, u"底图"},
    {1116, u"关全部窗口"},
    {1117, u"锁定"},
    {1118, u"置顶"},
    {1119, u"置底"},
    {1121, u"音频卡"},
    {1125, u"多屏幕切换"},
    {1126, u"屏幕墙1"},
    {1127, u"逻辑输入通道映射"},
    {1128, u"屏幕墙2"},
    {1130, u"屏幕墙3"},
    {1131, u"屏幕墙4"},
    {1133, u"打开"},
    {1134, u"保存"},
    {1135, u"轮巡"},
    {1136, u"刷新"},
    {1137, u"快捷键"},
    {1140, u"屏幕控制"},
    {1141, u"开窗模式"},
    {1142, u"直通模式"},
    {1143, u"开屏"},
    {1144, u"关屏"},
    {1145, u"屏控参数"},
    {1148, u"预监"},
    {1149, u"预监"},
    {1151, u"级联模式"},
    {1155, u"工具"},
    {1156, u"管理工具"},
    {1158, u"EDID"},
    {1165, u"预案"},
    {1166, u"文件导出"},
    {1167, u"文件导入"},
    {1168, u"用户管理"},
    {1169, u"查找相机"},
    {1175, u"语言"},
    {1176, u"版本"},
    {1177, u"版本"},
};

constexpr int kLanguages = 6;

const char* const kLanguageNames[kLanguages] = {"Simplified Chinese", "Traditional Chinese", "English",
                                                "Spanish",            "Korean",              "Russian"};

int g_nLanguage = 0;
int g_nStringLanguage = 0;

// One table per language; the other languages' tables are empty until their files are read.
std::map<uint, QString>& Table(int language)
{
    static std::map<uint, QString> tables[kLanguages];
    static const bool filled = [] {
        for (const StringEntry& entry : kProgramStrings)
            tables[0][entry.id] = QString::fromUtf16(entry.text);
        return true;
    }();
    (void)filled;
    return tables[language >= 0 && language < kLanguages ? language : 0];
}

const QString* Find(int language, uint id)
{
    for (int table : {language, 0}) {
        const std::map<uint, QString>& strings = Table(table);
        const auto it = strings.find(id);
        if (it != strings.end())
            return &it->second;
    }
    return nullptr;
}

}  // namespace

int GetLanguageIndex()
{
    return g_nLanguage;
}

void SetLanguageIndex(int index)
{
    if (index >= 0 && index < kLanguages)
        g_nLanguage = index;
}

QString GetLanguageName()
{
    return QString::fromLatin1(kLanguageNames[g_nLanguage]);
}

QString LoadResourceString(uint id)
{
    const QString* text = Find(g_nLanguage, id);
    return text ? *text : QString();
}

void SetLanguageResourceHandle(int language)
{
    if (language >= 0 && language < kLanguages)
        g_nStringLanguage = language;
}

bool LoadLanguageString(QString& text, uint id)
{
    const QString* found = Find(g_nStringLanguage, id);
    if (!found)
        return false;
    text = *found;
    return true;
}
