// The one dialog that starts an export of an environment: from the exports
// page with an environment picker, or from an environment's header for the
// environment on screen. Its choices last as long as the company frame.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { FileSpreadsheet, Sheet, TableProperties } from "lucide-react";
import { useContext, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useSearchParams } from "react-router";
import { useOptionalEnterpriseContext } from "../../companies";
import { useDialog } from "../../core/boot/dialog-context";
import { Badge, Button, cn, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Skeleton, toast } from "../../core/ui";
import { EnvironmentContext, EnvironmentIcon, useEnvironmentsQuery } from "../../environments";
import { buildExportRequest, EXPORT_TYPES, type ExportFormat, type ExportRequest, type ExportType } from "../spreadsheets/export-request";
import { spreadsheetApi } from "../spreadsheets/spreadsheet-api";
import { exportJobKeys } from "../spreadsheets/spreadsheet-keys";

export const EXPORT_DIALOG = "export-environment";
export const EXPORT_DIALOG_ADVANCED = "export-environment-advanced";

export function useCreateExport(companyId: number | undefined) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (request: ExportRequest) => spreadsheetApi.export(request),
    onSuccess: () => (companyId ? client.invalidateQueries({ queryKey: exportJobKeys.list(companyId) }) : undefined),
  });
}

const TYPE_TEXTS: Record<ExportType, [key: string, title: string, descriptionKey: string, description: string]> = {
  visible: ["export_type_visible", "Apenas os itens visíveis", "export_type_visible_desc", "(Busca, ordenação, colunas e filtros aplicados)"],
  all_content: ["export_type_all_content", "Todo Conteúdo", "export_type_all_content_desc", "Exporta todos os cards, ignorando filtros. Remove colunas vazias automaticamente. Sem subtarefas."],
  basic: ["export_type_basic", "Campos básicos", "export_type_basic_desc", "Exporta todos os cards apenas com campos padrão. Sem personalizados e sem subtarefas."],
  basic_custom: ["export_type_basic_custom", "Campos básicos + personalizados", "export_type_basic_custom_desc", "Exporta todos os cards com campos padrão e personalizados, mesmo vazios. Sem subtarefas."],
  complete: ["export_type_complete", "Exportação completa", "export_type_complete_desc", "Incluindo itens e sub-itens do ambiente."],
};

function Tile({ chosen, onChoose, children }: { chosen: boolean; onChoose: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      role="radio"
      aria-checked={chosen}
      onClick={onChoose}
      className={cn("flex w-full items-start gap-3 rounded-xl border p-3 text-left", chosen ? "border-primary bg-primary/5" : "border-border hover:bg-muted/40")}
    >
      {children}
    </button>
  );
}

export function AdvancedExportDialog() {
  const { t } = useTranslation();
  const { activeDialog, closeDialog } = useDialog();
  const enterprise = useOptionalEnterpriseContext()?.enterprise ?? null;
  const current = useContext(EnvironmentContext)?.environment ?? null;
  const environments = useEnvironmentsQuery(enterprise?.id ?? 0);
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const [format, setFormat] = useState<ExportFormat>("csv");
  const [exportType, setExportType] = useState<ExportType>("basic_custom");
  const [selected, setSelected] = useState("");
  const creating = useCreateExport(enterprise?.id);

  // the tab's environment, whenever it changes, is the picker's first choice
  const [followed, setFollowed] = useState<string | null>(null);
  if (current?.uuid && current.uuid !== followed) {
    setFollowed(current.uuid);
    setSelected(current.uuid);
  }

  const open = activeDialog === EXPORT_DIALOG || activeDialog === EXPORT_DIALOG_ADVANCED;
  if (!open) return null;
  const withPicker = activeDialog === EXPORT_DIALOG || !current;
  const target = withPicker ? (environments.data ?? []).find((environment) => environment.uuid === selected) : current;

  const start = () => {
    if (!target) return;
    creating.mutate(buildExportRequest(target.uuid, exportType, format, (name) => params.get(name)), {
      onSuccess: () => {
        toast.success(t("export_started_title", "Exportação iniciada"), {
          description: (
            <span className="flex flex-col items-start gap-1">
              <span>{t("export_started_description", "Sua exportação foi iniciada. Você será notificado quando estiver pronta.")}</span>
              <button
                type="button"
                className="underline"
                onClick={() => {
                  closeDialog();
                  if (enterprise) void navigate(`/c/${enterprise.uuid}/settings/exports`);
                }}
              >
                {t("go_to_exports_page", "Ir para página de exportações")}
              </button>
            </span>
          ),
        });
        closeDialog();
      },
      onError: () => toast.error(t("export_error", "Não foi possível iniciar a exportação.")),
    });
  };

  return (
    <Dialog open onOpenChange={(isOpen) => !isOpen && closeDialog()}>
      <DialogContent className="sm:max-w-xl">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <TableProperties className="size-5" aria-hidden="true" />
            {t("export_dialog_title", "Exportar itens do ambiente")}
          </DialogTitle>
          <DialogDescription className="sr-only">{t("export_dialog_description", "Selecione o formato e o conteúdo que deseja exportar deste ambiente.")}</DialogDescription>
        </DialogHeader>
        {withPicker && (
          <div className="flex flex-col gap-1.5">
            <p className="text-sm font-medium">{t("export_dialog_environment", "Ambiente")}</p>
            {environments.isLoading ? (
              <Skeleton className="h-9 w-full" />
            ) : (
              <Select value={selected || undefined} onValueChange={setSelected}>
                <SelectTrigger className="w-full" aria-label={t("export_dialog_environment", "Ambiente")}>
                  <SelectValue placeholder={t("export_dialog_pick_environment", "Selecione um ambiente")} />
                </SelectTrigger>
                <SelectContent>
                  {(environments.data ?? []).map((environment) => (
                    <SelectItem key={environment.uuid} value={environment.uuid}>
                      <span className="flex items-center gap-2">
                        <EnvironmentIcon environment={environment} size="xs" interactive={false} />
                        {environment.name}
                      </span>
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          </div>
        )}
        {target && (
          <div className="flex items-center gap-3 rounded-xl bg-muted/50 p-3" data-testid="export-summary">
            <EnvironmentIcon environment={target} interactive={false} />
            <span className="flex flex-1 flex-col">
              <span className="text-sm font-medium">{target.name}</span>
              <span className="text-xs text-muted-foreground">{t("export_dialog_ready", "Pronto para exportação")}</span>
            </span>
            <Badge variant="secondary">{exportType === "visible" ? t("export_dialog_with_filters", "Com filtros") : t("export_dialog_everything", "Tudo")}</Badge>
          </div>
        )}
        <div className="flex flex-col gap-1.5">
          <p className="text-sm font-medium">{t("export_dialog_format", "Formato")}</p>
          <div role="radiogroup" className="grid grid-cols-2 gap-2">
            {(["csv", "xlsx"] as const).map((value) => (
              <Tile key={value} chosen={format === value} onChoose={() => setFormat(value)}>
                {value === "csv" ? <Sheet className="size-5 text-amber-600" aria-hidden="true" /> : <FileSpreadsheet className="size-5 text-green-600" aria-hidden="true" />}
                <span className="text-sm font-medium">{value.toUpperCase()}</span>
              </Tile>
            ))}
          </div>
        </div>
        <div className="flex flex-col gap-1.5">
          <p className="text-sm font-medium">{t("export_dialog_content", "Selecione o conteúdo que deseja exportar")}</p>
          <div role="radiogroup" className="flex flex-col gap-2">
            {EXPORT_TYPES.map((value) => {
              const [key, title, descriptionKey, description] = TYPE_TEXTS[value];
              return (
                <Tile key={value} chosen={exportType === value} onChoose={() => setExportType(value)}>
                  <span className="flex flex-col">
                    <span className="flex items-center gap-2 text-sm font-medium">
                      {t(key, title)}
                      {value === "basic_custom" && <Badge className="text-[10px]">{t("export_type_recommended", "Recomendado")}</Badge>}
                    </span>
                    <span className="text-xs text-muted-foreground">{t(descriptionKey, description)}</span>
                  </span>
                </Tile>
              );
            })}
          </div>
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={() => closeDialog()}>
            {t("export_dialog_cancel", "Cancelar")}
          </Button>
          <Button onClick={start} disabled={creating.isPending || !target}>
            {creating.isPending ? t("export_dialog_exporting", "Exportando...") : t("export_dialog_export", "Exportar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
