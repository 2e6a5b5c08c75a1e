import { Suspense } from "react";
import { useTranslation } from "react-i18next";
import { getLocalItem } from "./api";
import { useUserChannel } from "./push";
import { QueryProvider } from "./query";
import { ThemeProvider } from "./theme";
import { Toaster, VornLogoAnimated } from "./ui";

function storedUserId(): number | string | null {
  const text = getLocalItem("user");
  if (!text || text === "undefined" || text === "null") return null;
  try {
    const user = JSON.parse(text) as { id?: number | string } | null;
    return user?.id ?? null;
  } catch {
    return null;
  }
}

const NO_HANDLERS = {};

function CoreScreen() {
  const { t } = useTranslation();
  useUserChannel(storedUserId(), NO_HANDLERS);
  return (
    <main data-testid="app-root" className="flex min-h-screen flex-col items-center justify-center gap-4 bg-background">
      <VornLogoAnimated className="size-16" autoBlink />
      <h1 className="font-adventure text-2xl font-semibold">{t("app_name", "Vorn")}</h1>
    </main>
  );
}

/** The minimal root until the boot module takes over: persisted cache, theme, translations and toaster. */
export function CoreRoot() {
  return (
    <QueryProvider>
      <ThemeProvider>
        <Suspense fallback={<div className="min-h-screen bar-color" />}>
          <CoreScreen />
        </Suspense>
        <Toaster />
      </ThemeProvider>
    </QueryProvider>
  );
}
