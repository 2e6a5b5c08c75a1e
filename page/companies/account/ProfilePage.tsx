import { Suspense, useEffect, type ReactNode } from "react";
import { useSearchParams } from "react-router";
import { DownloadsTab, isDesktop } from "../../desktop-bridge";
import { pendingPage } from "../../core/routes/lazy-page";
import { useIsMobile } from "../../core/sidebar";
import { useTranslation } from "../../core/translations";
import { cn, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Separator, Spinner } from "../../core/ui";
import { AppearanceTab } from "./AppearanceTab";
import { ConnectedAccounts } from "./ConnectedAccounts";
import { DangerZoneTab } from "./DangerZoneTab";
import { InformationTab } from "./InformationTab";
import { LanguageTab } from "./LanguageTab";
import { PasswordForm } from "./PasswordForm";
import { profileTabContent } from "./profile-tab-slots";
import { profileTabOf, type ProfileTab } from "./profile-tabs";

interface TabEntry {
  tab: ProfileTab;
  label: string;
  content: ReactNode;
}

/** A tab drawn by a feature that registered it, inside a loading boundary. */
function registered(tab: ProfileTab): ReactNode | undefined {
  const Content = profileTabContent(tab);
  return Content ? (
    <Suspense fallback={<Spinner />}>
      <Content />
    </Suspense>
  ) : undefined;
}

function SecurityTab() {
  return (
    <div className="flex flex-col gap-10 p-6">
      <PasswordForm />
      <ConnectedAccounts />
    </div>
  );
}

/** The signed-in user's own account, one tab at a time under `?tab=`. */
export default function ProfilePage() {
  const { t } = useTranslation();
  const isMobile = useIsMobile();
  const [params, setParams] = useSearchParams();

  const tabs: TabEntry[] = [
    { tab: "information", label: t("profile_tab_information", "Informações"), content: <InformationTab /> },
    { tab: "security", label: t("profile_tab_security", "Segurança"), content: <SecurityTab /> },
    { tab: "language", label: t("profile_tab_language", "Idioma"), content: <LanguageTab /> },
    { tab: "appearance", label: t("profile_tab_appearance", "Aparência"), content: <AppearanceTab /> },
    ...(isDesktop()
      ? [
          {
            tab: "downloads" as const,
            label: t("profile_tab_downloads", "Downloads"),
            content: (
              <Suspense fallback={<Spinner />}>
                <DownloadsTab />
              </Suspense>
            ),
          },
        ]
      : []),
    // built with the notification settings and the referral programme
    { tab: "notifications", label: t("profile_tab_notifications", "Notificações"), content: registered("notifications") ?? pendingPage("NotificationPreferencesTab") },
    { tab: "affiliates", label: t("affiliates_text", "Afiliados"), content: pendingPage("AffiliatesTab") },
    { tab: "danger_zone", label: t("danger_zone", "Zona de perigo"), content: <DangerZoneTab /> },
  ];
  const asked = profileTabOf(params.get("tab"));
  // A tab this build does not carry shows the information tab.
  const current = tabs.find((entry) => entry.tab === asked) ?? (tabs[0] as TabEntry);

  useEffect(() => {
    document.title = `${t("user_profile", "Perfil do usuário")} | Vorn`;
  }, [t]);

  useEffect(() => {
    if (params.get("tab") === current.tab) return;
    setParams(
      (existing) => {
        const next = new URLSearchParams(existing);
        next.set("tab", current.tab);
        return next;
      },
      { replace: true },
    );
  }, [params, current.tab, setParams]);

  const choose = (tab: ProfileTab) => setParams({ tab });

  return (
    <div data-page="profile" className="flex h-full min-h-0 flex-col md:flex-row">
      {isMobile ? (
        <header className="border-b p-3">
          <Select value={current.tab} onValueChange={(value) => choose(value as ProfileTab)}>
            <SelectTrigger aria-label={t("account_settings", "Minha Conta")}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {tabs.map((entry) => (
                <SelectItem key={entry.tab} value={entry.tab}>
                  {entry.label}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </header>
      ) : (
        <aside className="flex w-60 shrink-0 flex-col gap-1 border-r p-4" aria-label={t("account_settings", "Minha Conta")}>
          <h1 className="px-2 pb-2 font-display text-lg font-semibold">{t("account_settings", "Minha Conta")}</h1>
          <p className="px-2 pb-1 text-xs font-medium text-muted-foreground uppercase">{t("menu", "Menu")}</p>
          <nav className="flex flex-col gap-1" role="tablist">
            {tabs.map((entry) => (
              <div key={entry.tab}>
                {entry.tab === "danger_zone" && <Separator className="my-2" />}
                <button
                  type="button"
                  role="tab"
                  aria-selected={entry.tab === current.tab}
                  onClick={() => choose(entry.tab)}
                  className={cn(
                    "w-full rounded-lg px-2 py-1.5 text-left text-sm hover:bg-muted",
                    entry.tab === current.tab && "bg-muted font-medium",
                    entry.tab === "danger_zone" && "text-destructive",
                  )}
                >
                  {entry.label}
                </button>
              </div>
            ))}
          </nav>
        </aside>
      )}
      <div className="min-h-0 flex-1 overflow-y-auto" role="tabpanel" aria-label={current.label}>
        {/* The frame's settings hero lives in the layout feature, which depends on this one. */}
        {!isMobile && (
          <header className="sticky top-0 z-10 flex h-20 items-center bg-background px-6">
            <h2 className="font-display text-xl font-semibold tracking-[-0.01em] text-foreground">{current.label}</h2>
          </header>
        )}
        {current.content}
      </div>
    </div>
  );
}
