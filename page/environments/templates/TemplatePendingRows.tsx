import { onWindowEvent } from "../../core/events";
import { useEffect } from "react";
import { createStore, useStore } from "zustand";
import { useTranslation } from "react-i18next";
import { Loader2 } from "lucide-react";
import { toast, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { useSidebar } from "../../core/sidebar";
import type { PendingTemplate } from "./template-events";

const TOAST_ID = "template-apply";

// The environments being built from templates, page-wide: the sidebar rows read it, the toast host writes it.
const building = createStore<{ pending: PendingTemplate[] }>()(() => ({ pending: [] }));
const setPending = (pending: PendingTemplate[]) => building.setState({ pending });

export function usePendingTemplates(): PendingTemplate[] {
  return useStore(building, (state) => state.pending);
}

/** Hears the apply events for the whole frame: keeps the pending list and the one loading toast. */
export function TemplateApplyToast() {
  const { t } = useTranslation();
  useEffect(() => {
    let showing = false;
    const onPending = (detail: PendingTemplate | undefined) => {
      if (!detail?.name) return;
      const { pending } = building.getState();
      if (!pending.some((entry) => entry.templateId === detail.templateId)) setPending([...pending, detail]);
      if (showing) return;
      showing = true;
      toast.loading(t("template_applying", "Aplicando modelo..."), {
        id: TOAST_ID,
        description: t("template_applying_description", "Estamos criando seu ambiente a partir do modelo."),
      });
    };
    // the service's word that the environment was made shows success; the page's own "done" only ends the wait
    const onDone = (applied: boolean) => {
      setPending([]);
      if (!showing) return;
      showing = false;
      if (applied) {
        toast.success(t("template_applied_successfully", "Modelo aplicado com sucesso!"), {
          id: TOAST_ID,
          description: t("template_applied_description", "Seu novo ambiente está pronto."),
          duration: 4000,
        });
      } else {
        toast.dismiss(TOAST_ID);
      }
    };
    const onError = () => {
      setPending([]);
      if (!showing) return;
      showing = false;
      toast.error(t("error_applying_template", "Erro ao aplicar modelo"), { id: TOAST_ID });
    };
    const stops = [
      onWindowEvent("vorn:template-environment-pending", onPending),
      onWindowEvent("vorn:template-environment-done", () => onDone(false)),
      onWindowEvent("vorn:environment-model-applied", () => onDone(true)),
      onWindowEvent("vorn:template-environment-error", onError),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }, [t]);
  return null;
}

/** Greyed, inert rows at the end of the environment list while the service builds them. */
export function TemplatePendingRows() {
  const { t } = useTranslation();
  const rows = usePendingTemplates();
  const { state } = useSidebar();
  const collapsed = state === "collapsed";
  return (
    <>
      {rows.map((row) => (
        <Tooltip key={row.templateId}>
          <TooltipTrigger asChild>
            <div data-slot="template-pending-row" aria-disabled="true" className="pointer-events-auto flex h-8 cursor-default items-center gap-2 rounded-md px-2 text-sm opacity-50 select-none">
              {row.emoji ? (
                <span aria-hidden="true">{row.emoji}</span>
              ) : (
                <span className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: row.color || "#6b7280" }} />
              )}
              {!collapsed && <span className="flex-1 truncate">{row.name}</span>}
              <Loader2 className="size-3.5 animate-spin" aria-hidden="true" />
            </div>
          </TooltipTrigger>
          <TooltipContent side="right">{`${row.name} (${t("creating_environment", "Criando ambiente...")})`}</TooltipContent>
        </Tooltip>
      ))}
    </>
  );
}
