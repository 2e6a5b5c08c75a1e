export { ThemeProvider } from "./ThemeProvider";
export { ForceLightRule } from "./ForceLightRule";
export { changeTheme, useThemeQuery, withViewTransition, shouldApplyRemoteTheme } from "./theme-api";
export {
  THEME_CHOICES,
  THEME_QUERY_KEY,
  THEME_STORAGE_KEY,
  FORCE_LIGHT_PREFIXES,
  isForceLightPath,
  isThemeChoice,
  themeFromAnswer,
} from "./theme-choice";
export type { ThemeChoice } from "./theme-choice";
export { useTheme } from "next-themes";
