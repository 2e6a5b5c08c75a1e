import { dispatchWindowEvent, onWindowEvent } from "../core/events";
import { Check, LoaderCircle, Trash2 } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useAsRef } from "../core/hooks";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation, useNavigate } from "react-router";
import { getLocalItem, removeLocalItem, removeSessionItem } from "../core/api";
import { UserAvatar } from "../core/components";
import { changeLanguage } from "../core/translations";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  appIconUrl,
  Button,
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../core/ui";
import { useAllEnterprises, useDeleteEnterprise, useEnterpriseContext, type Enterprise } from "../companies";
import { cancellableCompany } from "./cancellable-company";
import { useAuth } from "../auth";
import { OnboardingNavContext, useOnboardingContext, type OnboardingNavValue } from "./onboarding-context";
import { OnboardingProvider } from "./OnboardingProvider";
import { useOnboardingStatus } from "./onboarding-status";
import { navigateToEnterpriseWhenReady } from "./navigate-when-ready";
import { openPendingConnectionChat, takePendingConnection } from "./pending-connection";
import { activeSteps as activeStepsOf, completedKeys as completedKeysOf, decideResume, stepOfPath, type StepKey } from "./steps";

const WELCOME_FLAG = "vorn_show_welcome_onboarding";

function CancelWorkspaceButton({ company }: { company: Enterprise }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const deletion = useDeleteEnterprise();
  const deleting = deletion.isPending;
  const confirm = async () => {
    removeSessionItem("onboarding_celebrate");
    try {
      await deletion.mutateAsync(company.id);
      setOpen(false);
      navigate("/manage-enterprises");
    } catch {
      toast.error(t("action_failed", "Não foi possível concluir a ação."));
    }
  };
  return (
    <>
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            onClick={() => setOpen(true)}
            aria-label={t("onboarding.cancel_workspace", "Cancelar ambiente")}
            className="flex size-9 items-center justify-center rounded-full text-white/70 hover:bg-white/10 hover:text-white"
          >
            <Trash2 className="size-4" aria-hidden="true" />
          </button>
        </TooltipTrigger>
        <TooltipContent side="right">{t("onboarding.cancel_workspace", "Cancelar ambiente")}</TooltipContent>
      </Tooltip>
      <AlertDialog open={open} onOpenChange={setOpen}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{t("cancel_workspace_creation_confirm_title", "Cancelar criação do espaço de trabalho?")}</AlertDialogTitle>
            <AlertDialogDescription>
              {t(
                "cancel_workspace_creation_confirm_description",
                "Se você cancelar, o progresso da criação do espaço de trabalho {{name}} será perdido. Esta ação não pode ser desfeita.",
                { name: company.name },
              )}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel disabled={deleting}>{t("cancel_text", "Cancelar")}</AlertDialogCancel>
            <Button variant="destructive" disabled={deleting} onClick={() => void confirm()}>
              {deleting ? t("deleting_text", "Deletando...") : t("cancel_workspace_creation_confirm", "Cancelar criação")}
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </>
  );
}

function AccountMenu({ companies }: { companies: Enterprise[] }) {
  const { t, i18n } = useTranslation();
  const { user, logoutContext } = useAuth();
  const { handleEnterpriseChange } = useEnterpriseContext();
  const languageName = i18n.language === "en" ? "English" : "Português (BR)";
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button type="button" aria-label={user?.name ?? ""} className="rounded-full">
          <UserAvatar user={user} size="md" disableTooltip />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent side="right" align="end" className="w-64">
        <div className="flex items-center gap-2 px-2 py-1.5">
          <UserAvatar user={user} size="md" disableTooltip />
          <div className="min-w-0">
            <p className="truncate text-sm font-medium">{user?.name}</p>
            <p className="truncate text-xs text-muted-foreground">{user?.email}</p>
          </div>
        </div>
        <DropdownMenuSeparator />
        <DropdownMenuLabel>{t("my_companies", "Meus espaços de trabalho")}</DropdownMenuLabel>
        <DropdownMenuItem onSelect={() => dispatchWindowEvent("vorn:exit-onboarding")}>{t("workspaces", "Espaços de trabalho")}</DropdownMenuItem>
        {companies.map((company) => (
          <DropdownMenuItem key={company.uuid} onSelect={() => handleEnterpriseChange(company)}>
            {company.name}
          </DropdownMenuItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuSub>
          <DropdownMenuSubTrigger>
            {t("language", "Idioma")}: {languageName}
          </DropdownMenuSubTrigger>
          <DropdownMenuSubContent>
            <DropdownMenuItem onSelect={() => void changeLanguage("pt-BR")}>Português (BR)</DropdownMenuItem>
            <DropdownMenuItem onSelect={() => void changeLanguage("en")}>English</DropdownMenuItem>
          </DropdownMenuSubContent>
        </DropdownMenuSub>
        <DropdownMenuSeparator />
        <DropdownMenuItem
          onSelect={() => {
            logoutContext();
          }}
        >
          {t("logut_account", "Sair")}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function WizardFrame() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { isAuthenticated } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const wizard = useOnboardingContext();
  const status = useOnboardingStatus(enterprise?.id, isAuthenticated);
  const companies = useAllEnterprises(isAuthenticated);
  const steps = useMemo(() => activeStepsOf(status.data), [status.data]);
  const addressStep = stepOfPath(pathname.replace(/^\/onboarding\/?/, "").split("/")[0]);
  const currentKey = addressStep?.key ?? null;
  const position = (key: StepKey | null) => (key ? steps.findIndex((s) => s.key === key) : -1);
  const [reached, setReached] = useState(0);
  const [isNavigating, setNavigating] = useState(false);
  const evaluated = useRef(false);
  const handedOver = useRef(false);
  const pathRef = useAsRef(pathname);

  // The resume rule, each time the status arrives or changes.
  useEffect(() => {
    const data = status.data;
    if (!data) return;
    if (data.is_completed) {
      removeLocalItem(WELCOME_FLAG);
      const uuid = enterprise?.uuid ?? wizard.enterprise.uuid;
      if (uuid && openPendingConnectionChat(navigate, uuid)) return;
      takePendingConnection();
      if (uuid) {
        if (!handedOver.current) {
          handedOver.current = true;
          void navigateToEnterpriseWhenReady(navigate, uuid);
        }
      } else {
        navigate("/", { replace: true });
      }
      return;
    }
    const here = stepOfPath(pathRef.current.replace(/^\/onboarding\/?/, "").split("/")[0])?.key ?? null;
    const decision = decideResume(steps, data, here, getLocalItem(WELCOME_FLAG) === "1", !evaluated.current);
    evaluated.current = true;
    const resumeAt = steps.findIndex((s) => s.key === decision.resume);
    if (resumeAt > 0) setReached(resumeAt);
    if (decision.goTo && decision.goTo !== here) {
      const target = steps.find((s) => s.key === decision.goTo);
      if (target) navigate(`/onboarding/${target.path}`, { replace: true });
    }
    // Only a new status re-runs the rule.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [status.data]);

  useEffect(() => {
    if (currentKey && currentKey !== "welcome") removeLocalItem(WELCOME_FLAG);
  }, [currentKey]);

  useEffect(
    () =>
      onWindowEvent("vorn:exit-onboarding", () => {
        removeSessionItem("onboarding_celebrate");
        navigate("/manage-enterprises");
      }),
    [navigate],
  );

  const here = position(currentKey);
  // Every step visited raises the highest reached position.
  if (here > reached) setReached(here);
  const highest = Math.max(reached, here);
  const goNext = async (action?: () => Promise<unknown>) => {
      if (isNavigating) return;
      setNavigating(true);
      try {
        if (action) await action();
        const next = steps[steps.findIndex((s) => s.key === currentKey) + 1];
        if (next) navigate(`/onboarding/${next.path}`);
      } catch {
        // The step shows its own message and stays.
      } finally {
        setNavigating(false);
      }
  };
  const minIndex = 0;
  const nav: OnboardingNavValue = {
    activeSteps: steps,
    currentStepKey: currentKey,
    completedKeys: completedKeysOf(steps, highest, status.data),
    minStepKey: "welcome",
    goNext,
    goBack: () => {
      const previous = steps[here - 1];
      if (here > minIndex && previous) navigate(`/onboarding/${previous.path}`);
    },
    canGoBack: here > minIndex && currentKey !== "tips",
    isLastStep: here === steps.length - 1,
    isNavigating,
  };

  const onboarded = cancellableCompany({
    current: enterprise,
    status: status.data,
    pending: companies.data?.pending ?? [],
    wizardUuid: wizard.enterprise.uuid,
  });
  const loading = (status.isPending || companies.isPending) && !addressStep;
  if (loading) {
    return (
      <div className="flex min-h-dvh items-center justify-center bg-vorn">
        <LoaderCircle className="size-8 animate-spin text-white" aria-hidden="true" />
      </div>
    );
  }

  const noBackAtOrBefore = steps.some((s, i) => s.noBack && i <= here);
  return (
    <OnboardingNavContext.Provider value={nav}>
      <div data-slot="onboarding-layout" className="force-light flex h-dvh bg-vorn">
        <nav aria-label={t("onboarding.steps_label", "Etapas")} className="flex w-[52px] shrink-0 flex-col items-center gap-3 py-3">
          <img src={appIconUrl} alt="Vorn" className="size-8 rounded-lg" />
          <ol className="mt-4 flex flex-1 flex-col items-center gap-2">
            {steps.map((step, index) => {
              const done = nav.completedKeys.has(step.key) && step.key !== currentKey;
              const current = step.key === currentKey;
              const reachable = !current && index <= highest && !noBackAtOrBefore;
              const label = t(`onboarding.steps.${step.key}.label`, step.label);
              return (
                <li key={step.key}>
                  <Tooltip>
                    <TooltipTrigger asChild>
                      <button
                        type="button"
                        aria-label={label}
                        aria-current={current ? "step" : undefined}
                        disabled={!reachable || isNavigating}
                        onClick={() => navigate(`/onboarding/${step.path}`)}
                        className={cn(
                          "flex size-8 items-center justify-center rounded-full border text-xs font-semibold transition",
                          current ? "border-white bg-white text-vorn" : "border-white/40 text-white",
                          index > highest && "opacity-40",
                          reachable && "hover:bg-white/15",
                        )}
                      >
                        {done ? <Check className="size-4" aria-hidden="true" /> : index + 1}
                      </button>
                    </TooltipTrigger>
                    <TooltipContent side="right">{label}</TooltipContent>
                  </Tooltip>
                </li>
              );
            })}
          </ol>
          {onboarded && <CancelWorkspaceButton company={onboarded} />}
          <AccountMenu companies={companies.data?.enterprises ?? []} />
        </nav>
        <main className="mt-2 flex min-w-0 flex-1 flex-col overflow-y-auto rounded-t-3xl bg-white">
          <Outlet />
        </main>
      </div>
    </OnboardingNavContext.Provider>
  );
}

/** /onboarding: the wizard frame with its step rail; the steps render inside. */
export default function OnboardingLayout() {
  return (
    <OnboardingProvider>
      <WizardFrame />
    </OnboardingProvider>
  );
}
