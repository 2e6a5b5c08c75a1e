import { ThemeProvider as ThemesProvider } from "next-themes";
import type { ReactNode } from "react";
import { THEME_CHOICES, THEME_STORAGE_KEY } from "./theme-choice";

/** Applies the theme choice as a class of the root element and follows the system and other tabs. */
export function ThemeProvider({ children }: { children: ReactNode }) {
  return (
    <ThemesProvider
      attribute="class"
      defaultTheme="light"
      enableSystem
      disableTransitionOnChange
      enableColorScheme={false}
      storageKey={THEME_STORAGE_KEY}
      themes={[...THEME_CHOICES].filter((choice) => choice !== "system")}
    >
      {children}
    </ThemesProvider>
  );
}
