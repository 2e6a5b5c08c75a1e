export const THEME_CHOICES = ["light", "dark", "system"] as const;
export type ThemeChoice = (typeof THEME_CHOICES)[number];
export const THEME_STORAGE_KEY = "theme";
export const THEME_QUERY_KEY = ["theme"] as const;

export function isThemeChoice(value: unknown): value is ThemeChoice {
  return typeof value === "string" && (THEME_CHOICES as readonly string[]).includes(value);
}

/** The choice in a /user-theme answer; anything else (an empty value included) is "light". */
export function themeFromAnswer(body: unknown): ThemeChoice {
  let text: unknown = body;
  if (body !== null && typeof body === "object") {
    const record = body as Record<string, unknown>;
    const preferences = record.preferences as Record<string, unknown> | undefined;
    text = [record.desktop_theme, record.theme, record.message, preferences?.desktop_theme].find(
      (value) => typeof value === "string",
    );
  }
  const choice = typeof text === "string" ? text.trim() : "";
  return isThemeChoice(choice) ? choice : "light";
}

/** Public screens that always show the light look. */
export const FORCE_LIGHT_PREFIXES = [
  "/login",
  "/sign-up",
  "/forgot-password",
  "/reset-password",
  "/email-verified",
  "/verify-email",
  "/onboarding",
  "/invite/",
  "/invite-ref/",
  "/form/success",
  "/admin/login",
  "/recover-enterprise/",
] as const;

export function isForceLightPath(path: string): boolean {
  return FORCE_LIGHT_PREFIXES.some((prefix) => path.startsWith(prefix));
}
