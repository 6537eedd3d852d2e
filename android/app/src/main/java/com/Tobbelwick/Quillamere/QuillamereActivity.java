package com.Tobbelwick.Quillamere;

import android.os.Build;
import android.os.Bundle;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, loading the game's native library (libmain.so, whose SDL_main is the
 * game's main) after SDL's own. The window is kept out of any display cutout.
 */
public class QuillamereActivity extends SDLActivity {

    @Override
    protected String[] getLibraries() {
        // SDL2_image, SDL2_mixer, SDL2_ttf, libcurl and the rest are linked into libmain.so.
        return new String[] { "SDL2", "main" };
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        keepOutOfCutout();
    }

    @Override
    protected void onResume() {
        super.onResume();
        keepOutOfCutout();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // SDL sets the window's style again when it goes full screen; the cutout rule must outlast that.
        if (hasFocus) keepOutOfCutout();
    }

    /** The theme asks for it already (values-v28); this holds it whatever else sets the window's attributes. */
    private void keepOutOfCutout() {
        if (Build.VERSION.SDK_INT < 28) return;  // no cutout API before Android 9
        WindowManager.LayoutParams attrs = getWindow().getAttributes();
        if (attrs.layoutInDisplayCutoutMode != WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_NEVER) {
            attrs.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_NEVER;
            getWindow().setAttributes(attrs);
        }
    }
}
