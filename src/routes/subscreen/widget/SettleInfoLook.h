#pragma once
// The design lengths of the cart and settlement screens in each orientation.
struct SettleInfoLook {
    // The shares of the goods columns (name, unit price, quantity, subtotal) in the heads and
    // the rows alike: a figure column holds its head in every language.
    static constexpr int kNameShare = 19;
    static constexpr int kFigureShare = 12;

    bool portrait = false;
    double memberBar = 120;
    double logo = 80;
    double memberFont = 28;
    double headerRow = 88; // 0: no header row
    double goodsRow = 50;
    double goodsFont = 20;
    double goodsPicture = 0; // 0: no goods picture
    double cardMargin = 0;
    double totalBar = 88;
    double totalFont = 32;
    double infoBar = 160;
    double infoInset = 24;
    double infoFont = 22;
    double redBlock = 154;
    double whiteBlock = 172;
    double amountFont = 26;
    double payBar = 160;
    double payIconWidth = 50;
    double payIconHeight = 44;
    double payFont = 30;
    double codeCardWidth = 460;
    double codeCardHeight = 660;
    double askCodeWidth = 246;
    double askCodeHeight = 360;
    double qrSide = 360;
    double merchantCode = 200;
    double codeFont = 26;

    static SettleInfoLook landscape() { return {}; }
    static SettleInfoLook portraitLook()
    {
        SettleInfoLook look;
        look.portrait = true;
        look.memberBar = 140;
        look.logo = 86;
        look.memberFont = 40;
        look.headerRow = 0;
        look.goodsRow = 216;
        look.goodsFont = 40;
        look.goodsPicture = 155;
        look.cardMargin = 40;
        look.totalBar = 110;
        look.totalFont = 48;
        look.infoBar = 110;
        look.infoInset = 140;
        look.infoFont = 28;
        look.redBlock = 260;
        look.whiteBlock = 320;
        look.amountFont = 48;
        look.payBar = 230;
        look.payIconWidth = 54;
        look.payIconHeight = 50;
        look.payFont = 48;
        look.codeCardWidth = 800;
        look.codeCardHeight = 1300;
        look.askCodeWidth = 360;
        look.askCodeHeight = 540;
        look.qrSide = 500;
        look.merchantCode = 400;
        look.codeFont = 44;
        return look;
    }
};
