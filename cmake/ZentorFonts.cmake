# The open fonts the program loads from its "Font" folder, as
# "<name the program loads>=<file of Debian's font packages>". The build folder
# gets copies (CopyFonts.cmake), an installed program links to the files of the
# font packages it depends on (ZentorInstall.cmake).
set(ZENTOR_FONTS
    "Simplified_Chinese.ttf=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    "Predator-Regular.otf=/usr/share/fonts/truetype/noto/NotoSansDisplay-Bold.ttf"
    "NotoSansThai-Regular.ttf=/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"
    "NotoSansCJKtc-Regular.otf=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
# The Debian packages that hold them.
set(ZENTOR_FONT_PACKAGES "fonts-noto-core, fonts-noto-cjk")
