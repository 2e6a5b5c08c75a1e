import { Building2, Cable, Download, FileText, Link2, MessageCircle, Settings, TriangleAlert, Upload, Users, Webhook, type LucideIcon } from "lucide-react";
import { Fragment } from "react";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation, useNavigate } from "react-router";
import { SettingsHeaderActionProvider, useSettingsHeaderAction } from "../../core/components/settings-header-action";
import { cn, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { useIsOnline } from "../../core/hooks";
import { useSettingsAccess } from "../settings-access";
import { currentSettingsKey, useSettingsMenu, type SettingsMenuItem, type SettingsMenuKey } from "./settings-menu";
import { SettingsAccessState } from "./SettingsAccessState";

const ICONS: Record<SettingsMenuKey, LucideIcon> = {
  information: Building2,
  workspace: Settings,
  members: Users,
  forms: FileText,
  imports: Upload,
  exports: Download,
  "vorn-connect": Link2,
  whatsapp: MessageCircle,
  webhooks: Webhook,
  "danger-zone": TriangleAlert,
};

function MenuButton({ item, active, onOpen }: { item: SettingsMenuItem; active: boolean; onOpen: (href: string) => void }) {
  const Icon = ICONS[item.key] ?? Cable;
  const danger = item.key === "danger-zone";
  return (
    <button
      type="button"
      data-settings-menu={item.key}
      aria-current={active ? "page" : undefined}
      onClick={() => onOpen(item.href)}
      className={cn(
        "relative flex w-full items-center gap-2.5 rounded-md px-3 py-2 text-left text-sm transition-colors",
        danger ? "text-red-600 hover:bg-red-50" : "text-foreground/80 hover:bg-muted",
        active && (danger ? "bg-red-50 font-medium" : "bg-muted font-medium text-foreground"),
      )}
    >
      {active && <span aria-hidden="true" className={cn("absolute inset-y-1.5 left-0 w-[3px] rounded-full", danger ? "bg-red-600" : "bg-vorn")} />}
      <Icon className="size-4 shrink-0" />
      <span className="truncate">{item.name}</span>
    </button>
  );
}

function PhoneHeader({ items, current, onOpen }: { items: SettingsMenuItem[]; current: SettingsMenuKey; onOpen: (href: string) => void }) {
  const { t } = useTranslation();
  const { setSlot } = useSettingsHeaderAction();
  return (
    <div className="sticky top-0 z-20 flex items-center gap-2 border-b bg-background px-3 py-2 md:hidden">
      <Settings className="size-4" />
      <span className="font-display text-sm font-semibold">{t("company_settings", "Configurações")}</span>
      <Select value={current} onValueChange={(key) => onOpen(items.find((item) => item.key === key)?.href ?? "")}>
        <SelectTrigger className="ml-2 h-8 min-w-0 flex-1" aria-label="Menu">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {items.map((item) => (
            <Fragment key={item.key}>
              {item.key === "danger-zone" && <div role="separator" className="my-1 h-px bg-border" />}
              <SelectItem value={item.key} className={item.key === "danger-zone" ? "text-red-600" : undefined}>
                {item.name}
              </SelectItem>
            </Fragment>
          ))}
        </SelectContent>
      </Select>
      <div ref={setSlot} className="shrink-0" />
    </div>
  );
}

/** The company settings frame: its menu beside the routed page. */
export default function SettingsLayout() {
  const { t } = useTranslation();
  const items = useSettingsMenu();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const access = useSettingsAccess();
  const online = useIsOnline();
  const current = currentSettingsKey(pathname, items.map((item) => item.key));
  const open = (href: string) => {
    if (href) void navigate(href, { replace: true });
  };
  const main = items.filter((item) => item.key !== "danger-zone");
  const danger = items.find((item) => item.key === "danger-zone");
  return (
    <SettingsHeaderActionProvider>
      <div data-slot="company-settings" className="flex h-full min-h-0 w-full flex-col bg-background md:flex-row">
        <aside className="hidden w-64 shrink-0 flex-col border-r bg-white md:flex">
          <div className="sticky top-0 flex h-20 items-center gap-2 px-5">
            <Settings className="size-5" />
            <span className="font-display text-lg font-semibold">{t("company_settings", "Configurações")}</span>
          </div>
          <nav aria-label={t("company_settings", "Configurações")} className="flex flex-col gap-0.5 px-3 pb-4">
            <span className="px-3 pb-1 text-xs font-medium uppercase tracking-wide text-muted-foreground">Menu</span>
            {main.map((item) => (
              <MenuButton key={item.key} item={item} active={item.key === current} onOpen={open} />
            ))}
            {danger && (
              <>
                <hr className="my-2 border-border" />
                <MenuButton item={danger} active={current === "danger-zone"} onOpen={open} />
              </>
            )}
          </nav>
        </aside>
        <PhoneHeader items={items} current={current} onOpen={open} />
        <div className="min-h-0 flex-1 overflow-y-auto [scrollbar-gutter:stable]">
          {access === "allowed" && !online && (
            <p data-slot="settings-offline-notice" role="status" className="border-b bg-amber-50 px-6 py-2 text-sm text-amber-800">
              {t("settings_offline_notice", "Sem conexão: o que aparece aqui pode estar desatualizado e as alterações precisam da rede.")}
            </p>
          )}
          {access === "allowed" ? <Outlet /> : <SettingsAccessState access={access} />}
        </div>
      </div>
    </SettingsHeaderActionProvider>
  );
}
