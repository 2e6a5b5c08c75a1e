import { ThemeProvider as ThemesProvider } from "next-themes";
import { useLayoutEffect, type ReactNode } from "react";
import { applyThemeClass } from "./theme-class";
import { THEME_CHOICES, THEME_STORAGE_KEY } from "./theme-choice";

/** Before the first paint: the stored theme's class on the root element, and the pause of transitions as it changes. */
function ThemeClass() {
  useLayoutEffect(() => applyThemeClass(), []);
  return null;
}

/** Applies the theme choice as a class of the root element and follows the system and other tabs. */
export function ThemeProvider({ children }: { children: ReactNode }) {
  return (
    <ThemesProvider
      attribute="class"
      defaultTheme="light"
      enableSystem
      enableColorScheme={false}
      storageKey={THEME_STORAGE_KEY}
      themes={[...THEME_CHOICES].filter((choice) => choice !== "system")}
    >
      <ThemeClass />
      {children}
    </ThemesProvider>
  );
}
