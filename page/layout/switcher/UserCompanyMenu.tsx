import { useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { BellOff, Check, ChevronDown, ChevronsUpDown, Languages, LogOut, Palette, Settings, UserPlus, UserRound } from "lucide-react";
import { useAuth } from "../../auth";
import {
  EnterpriseStaffGuard,
  InviteMembers,
  useAllEnterprises,
  useCreateEnterprise,
  useEnterpriseContext,
  useUserEnterprises,
  type Enterprise,
} from "../../companies";
import { DeferredPart } from "../../core/boot/DeferredPart";
import { UserAvatar } from "../../core/components";
import { useFirstIdle } from "../../core/hooks";
import { useSidebar } from "../../core/sidebar";
import { changeTheme, isThemeChoice, useTheme, withViewTransition, type ThemeChoice } from "../../core/theme";
import { changeLanguage, currentLanguage } from "../../core/translations";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
  Switch,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { DndScheduledConfirmDialog, ownPresence, PresenceDot as Presence, useDndToggle } from "../../notifications";
import { companyOfPivot, languageName } from "./company-list";
import { CompanySubmenu } from "./CompanySubmenu";
import { useCompanySwitch } from "./use-company-switch";

/** Links wait for the menu to close before the page changes under it. */
const NAVIGATE_DELAY_MS = 200;

const THEMES: { choice: ThemeChoice; key: string; label: string }[] = [
  { choice: "light", key: "theme_option_light", label: "Claro" },
  { choice: "dark", key: "theme_option_dark", label: "Escuro" },
  { choice: "system", key: "theme_option_system", label: "Sistema" },
];
const LANGUAGES = ["pt-BR", "en"];

function PresenceDot({ user }: { user: { dnd?: boolean | null; status?: string | null } | null }) {
  return <Presence status={ownPresence(user)} className="absolute -right-0.5 -bottom-0.5" />;
}

type Submenu = "theme" | "language" | "companies";

/**
 * The account menu of the sidebar footer (and, `compact`, of the phone top
 * bar): the profile, theme and language, the switch between the user's
 * companies, the company shortcuts for managers and sign-out.
 */
export function UserCompanyMenu({ compact = false }: { compact?: boolean }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { user, logoutContext } = useAuth();
  const { enterprise, isEnterpriseLoading, isManualEnterpriseSwitching } = useEnterpriseContext();
  const { state, isMobile } = useSidebar();
  const companies = useUserEnterprises();
  const all = useAllEnterprises();
  const create = useCreateEnterprise();
  const { switchTo, switching } = useCompanySwitch();
  const { theme, setTheme } = useTheme();
  const [open, setOpen] = useState(false);
  const [submenu, setSubmenu] = useState<Submenu | null>(null);
  const [inviting, setInviting] = useState(false);
  const dnd = useDndToggle();
  const [confirmDndOff, setConfirmDndOff] = useState(false);
  // the confirmation draws nothing until asked for: it loads once the page is first idle
  const idle = useFirstIdle();
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);

  // The last known company stays on show while the next one loads, so the checks hold still during a switch.
  const [lastCompany, setLastCompany] = useState<Enterprise | null>(enterprise);
  if (enterprise && enterprise !== lastCompany) setLastCompany(enterprise);
  const current = enterprise ?? lastCompany;
  const list = useMemo(() => (companies.data ?? []).map(companyOfPivot), [companies.data]);
  const hasPendingCompany = (all.data?.pending.length ?? 0) > 0;
  const placeholder = !current && isEnterpriseLoading && !isManualEnterpriseSwitching;
  const uuid = current?.uuid ?? "";
  const expanded = state === "expanded" || isMobile;
  const themeChoice: ThemeChoice = isThemeChoice(theme) ? theme : "system";
  const language = currentLanguage();

  const closeAll = () => {
    setSubmenu(null);
    setOpen(false);
  };
  const later = (run: () => void) => timers.current.push(setTimeout(run, NAVIGATE_DELAY_MS));
  const go = (path: string) => {
    closeAll();
    later(() => void navigate(path));
  };

  const chooseCompany = (company: Enterprise) => {
    closeAll();
    void switchTo(company);
  };

  const createCompany = () => {
    if (create.isPending || !user) return;
    create.mutate(
      { name: "Meu Espaco de Trabalho", user_id: user.id, description: "description", photo: "", links: [], is_new_enterprise: true },
      {
        onSuccess: (company) => {
          if (company?.uuid) void switchTo(company);
        },
        onError: (failure) => console.error("Error creating enterprise:", failure),
        onSettled: closeAll,
      },
    );
  };

  const trigger = compact ? (
    <button type="button" data-slot="user-menu-trigger" disabled={switching || placeholder} className="flex items-center gap-1 rounded-full p-0.5 text-white disabled:opacity-60">
      <span className="relative">
        <UserAvatar user={user} size="sm" disableTooltip />
        <PresenceDot user={user} />
      </span>
      <ChevronDown className="size-3.5" aria-hidden="true" />
    </button>
  ) : (
    <button
      type="button"
      data-slot="user-menu-trigger"
      aria-label={t("my_account", "Minha conta")}
      disabled={switching || placeholder}
      className="flex w-full min-w-0 items-center gap-2 rounded-lg p-1.5 text-left transition hover:bg-sidebar-accent disabled:opacity-60"
    >
      <span className="relative shrink-0">
        {placeholder ? <span className="block size-8 animate-pulse rounded-full bg-muted" /> : <UserAvatar user={user} size="md" disableTooltip />}
        <PresenceDot user={user} />
      </span>
      {expanded && (
        <>
          <span className="flex min-w-0 flex-1 flex-col">
            <span data-slot="sidebar-user-name" className="truncate text-sm font-semibold text-foreground">
              {user?.name}
            </span>
            <span data-slot="sidebar-company-name" className="truncate text-xs text-muted-foreground">
              {current?.name}
            </span>
          </span>
          <ChevronsUpDown className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
        </>
      )}
    </button>
  );

  return (
    <>
      <DropdownMenu
        open={open}
        onOpenChange={(next) => {
          setOpen(next);
          if (!next) setSubmenu(null);
        }}
      >
        {expanded || compact ? (
          <DropdownMenuTrigger asChild>{trigger}</DropdownMenuTrigger>
        ) : (
          <Tooltip>
            <TooltipTrigger asChild>
              <DropdownMenuTrigger asChild>{trigger}</DropdownMenuTrigger>
            </TooltipTrigger>
            <TooltipContent side="right">{current?.name ?? t("my_companies", "Meus espaços de trabalho")}</TooltipContent>
          </Tooltip>
        )}
        <DropdownMenuContent data-slot="user-menu" side={isMobile ? "bottom" : "right"} align="end" className="w-72">
          <DropdownMenuItem onSelect={() => go(`/c/${uuid}/profile/profile-user`)} className="gap-3 py-2">
            <span className="relative shrink-0">
              <UserAvatar user={user} size="lg" disableTooltip />
              <PresenceDot user={user} />
            </span>
            <span className="flex min-w-0 flex-col">
              <span className="truncate font-semibold">{user?.name}</span>
              <span className="truncate text-xs text-muted-foreground">{user?.email}</span>
            </span>
          </DropdownMenuItem>
          <DropdownMenuItem
            onSelect={(event) => {
              event.preventDefault();
              // Turning it off inside a scheduled period asks first.
              if (dnd.effectiveDnd && dnd.isScheduledActive) setConfirmDndOff(true);
              else void dnd.toggle(!dnd.effectiveDnd);
            }}
          >
            <BellOff aria-hidden="true" />
            <span className="flex-1">{t("dnd_mode", "Modo não perturbe")}</span>
            <Switch checked={dnd.effectiveDnd} tabIndex={-1} aria-hidden="true" className="pointer-events-none data-[state=checked]:bg-red-500" />
          </DropdownMenuItem>
          <DropdownMenuItem onSelect={() => go(`/c/${uuid}/profile/profile-user`)}>
            <UserRound aria-hidden="true" />
            {t("my_account", "Minha conta")}
          </DropdownMenuItem>
          <DropdownMenuSub open={submenu === "theme"} onOpenChange={(next) => setSubmenu(next ? "theme" : null)}>
            <DropdownMenuSubTrigger>
              <Palette className="size-4 text-muted-foreground" aria-hidden="true" />
              {t("theme", "Tema")}: {t(THEMES.find((entry) => entry.choice === themeChoice)?.key ?? "", THEMES.find((entry) => entry.choice === themeChoice)?.label ?? "")}
            </DropdownMenuSubTrigger>
            <DropdownMenuSubContent>
              {THEMES.map((entry) => (
                <DropdownMenuItem
                  key={entry.choice}
                  onSelect={() => {
                    withViewTransition(() => {
                      setTheme(entry.choice);
                      changeTheme(entry.choice);
                    });
                    setSubmenu(null);
                  }}
                >
                  <span className="flex-1">{t(entry.key, entry.label)}</span>
                  {entry.choice === themeChoice && <Check aria-hidden="true" />}
                </DropdownMenuItem>
              ))}
            </DropdownMenuSubContent>
          </DropdownMenuSub>
          <DropdownMenuSub open={submenu === "language"} onOpenChange={(next) => setSubmenu(next ? "language" : null)}>
            <DropdownMenuSubTrigger>
              <Languages className="size-4 text-muted-foreground" aria-hidden="true" />
              {t("language_label", "Idioma")}: {languageName(language)}
            </DropdownMenuSubTrigger>
            <DropdownMenuSubContent>
              {LANGUAGES.map((code) => (
                <DropdownMenuItem key={code} onSelect={() => changeLanguage(code)}>
                  <span className="flex-1">{languageName(code)}</span>
                  {languageName(code) === languageName(language) && <Check aria-hidden="true" />}
                </DropdownMenuItem>
              ))}
            </DropdownMenuSubContent>
          </DropdownMenuSub>
          <DropdownMenuSeparator />
          <CompanySubmenu
            current={current}
            companies={list}
            switching={switching}
            canCreate={!hasPendingCompany}
            creating={create.isPending}
            onChoose={chooseCompany}
            onCreate={createCompany}
            onWorkspaces={() => go("/manage-enterprises")}
            open={submenu === "companies"}
            onOpenChange={(next) => setSubmenu(next ? "companies" : null)}
          />
          <EnterpriseStaffGuard>
            <DropdownMenuItem onSelect={() => go(`/c/${uuid}/settings`)}>
              <Settings aria-hidden="true" />
              {t("settings_text", "Configurações")}
            </DropdownMenuItem>
            <DropdownMenuItem
              onSelect={() => {
                closeAll();
                setInviting(true);
              }}
            >
              <UserPlus aria-hidden="true" />
              {t("invite_member", "Convidar membro")}
            </DropdownMenuItem>
            <DropdownMenuSeparator />
          </EnterpriseStaffGuard>
          <DropdownMenuItem
            variant="destructive"
            onSelect={() => {
              closeAll();
              later(() => logoutContext());
            }}
          >
            <LogOut aria-hidden="true" />
            {t("logut_account", "Sair")}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      {inviting && <InviteMembers open={inviting} onOpenChange={setInviting} />}
      {(idle || confirmDndOff) && (
        <DeferredPart>
          <DndScheduledConfirmDialog
            open={confirmDndOff}
            onOpenChange={setConfirmDndOff}
            onConfirm={() => {
              setConfirmDndOff(false);
              void dnd.toggle(false);
            }}
          />
        </DeferredPart>
      )}
    </>
  );
}
