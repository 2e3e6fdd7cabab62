/*
 * Turns the reason a store gives for refusing a typed name into the sentence the operator reads,
 * by handing LanguageText the Simplified Chinese, Traditional Chinese and English wordings of that
 * reason.
 */
#include "app/StoreValueRefusal.h"

#include "app/Language.h"

QString StoreValueRefusalText(XmlStoreValueFault fault)
{
    switch (fault) {
    case XmlStoreValueFault::None:
        break;
    case XmlStoreValueFault::BlankText:
        return LanguageText("名称不能只有空格、制表符或换行: 请输入其他名称", "名稱不能只有空格、定位字元或換行: 請輸入其他名稱",
                            "A name cannot be only blanks, tabs or line breaks: type another name");
    case XmlStoreValueFault::Unwritable:
        return LanguageText("名称含有无法保存的字符: 请输入其他名称", "名稱含有無法儲存的字元: 請輸入其他名稱",
                            "The name holds characters that cannot be saved: type another name");
    case XmlStoreValueFault::HoldsNul:
        return LanguageText("名称含有空字符 (NUL), 无法保存: 请删除它后再输入", "名稱含有空字元 (NUL), 無法儲存: 請刪除它後再輸入",
                            "The name holds a NUL character, which cannot be saved: remove it and try again");
    case XmlStoreValueFault::OtherRoot:
        return LanguageText("名称无法保存: 其文件含有其他内容, 未作改动", "名稱無法儲存: 其檔案含有其他內容, 未作改動",
                            "The name cannot be saved: its file holds other content and is left as it is");
    }
    // Reached for None, and for a value that matches no case, since the switch has no default: the
    // empty string means there is no refusal to show.
    return QString();
}
