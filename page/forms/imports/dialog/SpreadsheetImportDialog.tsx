// Turns one CSV file into an import job: the service previews it, the user
// picks where it goes and maps its columns, and the dialog starts the job and
// closes. The job's progress is followed by the job list and listener.
import { X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../../auth";
import { useEnterpriseContext } from "../../../companies";
import { apiErrorData } from "../../../core/api";
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogTitle, Skeleton, toast } from "../../../core/ui";
import { useEnvironmentsQuery, useFoldersQuery } from "../../../environments";
import { initialMapping, missingRequired, optionOf, type MappingState } from "../../spreadsheets/column-mapping";
import { buildImportRequest } from "../../spreadsheets/import-request";
import { showsTitleRowWarning } from "../../spreadsheets/title-row";
import { DEFAULT_COLOR, EnvironmentStep, type EnvironmentChoice } from "./EnvironmentStep";
import { useSpreadsheetImport, useSpreadsheetPreview } from "./import-queries";
import { MappingStep } from "./MappingStep";
import { SpreadsheetPreviewTable } from "./SpreadsheetPreviewTable";

/** The file's name without its last extension: "clientes.2024.csv" proposes "clientes.2024". */
export const proposedName = (fileName: string) => (fileName.includes(".") ? fileName.slice(0, fileName.lastIndexOf(".")) : fileName);

const firstChoice = (file: File | null): EnvironmentChoice => ({
  mode: "select",
  environmentUuid: null,
  name: file ? proposedName(file.name) : "",
  emoji: "",
  color: DEFAULT_COLOR,
  folderId: null,
});
const NO_MAPPING: MappingState = { mapping: {}, source: null };

export interface SpreadsheetImportDialogProps {
  file: File | null;
  open: boolean;
  onClose: () => void;
}

export function SpreadsheetImportDialog({ file, open, onClose }: SpreadsheetImportDialogProps) {
  const { t, i18n } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const { user } = useAuth();
  const [step, setStep] = useState<"environment" | "mapping">("environment");
  const [choice, setChoice] = useState<EnvironmentChoice>(() => firstChoice(file));
  const [mapping, setMapping] = useState<MappingState>(NO_MAPPING);
  const [moneyCountries, setMoneyCountries] = useState<Record<number, string>>({});
  const [previewEnvironment, setPreviewEnvironment] = useState<string | null>(null);
  const [skipFirstRow, setSkipFirstRow] = useState(false);

  const reset = () => {
    setStep("environment");
    setChoice(firstChoice(file));
    setMapping(NO_MAPPING);
    setMoneyCountries({});
    setPreviewEnvironment(null);
    setSkipFirstRow(false);
  };
  const close = () => {
    reset();
    onClose();
  };
  // a new file starts the dialog over
  const [shownFile, setShownFile] = useState(file);
  if (shownFile !== file) {
    setShownFile(file);
    reset();
  }

  const environments = useEnvironmentsQuery(enterprise?.id);
  const folders = useFoldersQuery(enterprise?.id, user?.id);
  const preview = useSpreadsheetPreview(file, previewEnvironment, open, skipFirstRow ? 1 : null);
  const importing = useSpreadsheetImport();
  const current = preview.data;

  // every answer (a new one, or a cached one for a key used before) maps the columns again
  const [mappedFrom, setMappedFrom] = useState(current);
  if (current !== mappedFrom) {
    setMappedFrom(current);
    if (current) setMapping(initialMapping(current));
  }

  const toggleSkip = () => {
    setSkipFirstRow((skip) => !skip);
    setMapping(NO_MAPPING);
    setMoneyCountries({});
  };

  const missing = current ? missingRequired(mapping, current.csv_columns) : ["title"];
  const startImport = () => {
    if (missing.length > 0) {
      const labels = missing.map((key) => optionOf(current?.mapping_options ?? [], key)?.label ?? key);
      toast.error(`${t("spreadsheet_import_missing_required", "Campo obrigatório não mapeado: ")}${labels.join(", ")}`);
      return;
    }
    if (!current) return void toast.error(t("spreadsheet_import_no_preview", "Pré-visualização indisponível. Recarregue o arquivo e tente novamente."));
    if (!enterprise?.id) return void toast.error(t("spreadsheet_import_no_company", "Não foi possível identificar a empresa atual."));
    const request = buildImportRequest({
      preview: current,
      state: mapping,
      target:
        choice.mode === "select"
          ? { mode: "select", environmentUuid: choice.environmentUuid ?? "" }
          : { mode: "new", name: choice.name, emoji: choice.emoji, color: choice.color, folderId: choice.folderId },
      skipFirstRow,
      moneyCountries,
      language: i18n.language,
    });
    importing.mutate(request, {
      onSuccess: (answer) => {
        toast.success(answer.message || t("spreadsheet_import_success", "Planilha importada com sucesso!"));
        close();
      },
      onError: (error) => {
        const data = apiErrorData(error) as { message?: unknown } | undefined;
        const message = typeof data?.message === "string" ? data.message : error instanceof Error && error.message ? error.message : null;
        toast.error(message ?? t("spreadsheet_import_error", "Erro ao importar. Tente novamente."));
      },
    });
  };

  const next = () => {
    setStep("mapping");
    setPreviewEnvironment(choice.mode === "select" ? choice.environmentUuid : null);
  };

  const action = (() => {
    if (step === "environment") {
      if (choice.mode === "select" && !choice.environmentUuid) return <Button disabled>{t("spreadsheet_import_select_environment_first", "Selecione um ambiente")}</Button>;
      if (choice.mode === "new" && choice.name.trim() === "") return <Button disabled>{t("spreadsheet_import_name_placeholder", "Digite o nome do ambiente")}</Button>;
      return <Button onClick={next}>{t("next", "Próximo")}</Button>;
    }
    if (preview.isError)
      return (
        <Button variant="outline" onClick={() => void preview.refetch()}>
          {t("spreadsheet_import_retry", "Tentar novamente")}
        </Button>
      );
    if (preview.isFetching && !current) return <Button disabled>{t("spreadsheet_import_processing", "Processando...")}</Button>;
    return (
      <Button onClick={startImport} disabled={missing.length > 0 || importing.isPending}>
        {importing.isPending ? t("spreadsheet_import_importing", "Importando...") : t("spreadsheet_import_import", "Importar")}
      </Button>
    );
  })();

  const fileName = file?.name ?? "";
  return (
    <Dialog open={open} onOpenChange={(isOpen) => !isOpen && close()}>
      <DialogContent showCloseButton={false} className="flex h-[85vh] w-[70vw] max-w-none flex-row gap-0 overflow-hidden p-0 sm:max-w-none">
        <DialogTitle className="sr-only">{t("spreadsheet_import_title", "Importar planilha")}</DialogTitle>
        <DialogDescription className="sr-only">{t("spreadsheet_import_description", "Importe dados de planilhas CSV para criar cards automaticamente.")}</DialogDescription>
        <section className="flex w-full flex-col gap-4 overflow-y-auto p-6 sm:w-1/2">
          <button type="button" onClick={close} aria-label={t("close", "Fechar")} className="absolute top-4 right-4 flex size-8 items-center justify-center rounded-full bg-muted sm:hidden">
            <X className="size-4" aria-hidden="true" />
          </button>
          <div>
            <h2 className="font-display text-xl font-semibold">{t("spreadsheet_import_heading", "Importe sua planilha")}</h2>
            <p className="text-sm text-muted-foreground">{t("spreadsheet_import_description", "Importe dados de planilhas CSV para criar cards automaticamente.")}</p>
          </div>
          {showsTitleRowWarning(current) || (skipFirstRow && current) ? (
            <div role="status" className="flex items-center gap-3 rounded-xl border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900 dark:bg-amber-950/30 dark:text-amber-200">
              <div className="flex-1">
                <p className="font-medium">{t("spreadsheet_import_title_row", "Primeira linha parece ser um título")}</p>
                <p className="text-xs">{t("spreadsheet_import_title_row_hint", "Os cabeçalhos reais podem estar na segunda linha.")}</p>
              </div>
              <Button size="sm" variant="outline" onClick={toggleSkip}>
                {skipFirstRow ? t("spreadsheet_import_skipping", "Ignorando ✓") : t("spreadsheet_import_skip_first", "Ignorar 1ª linha")}
              </Button>
            </div>
          ) : null}
          <div className="flex flex-col gap-1.5">
            <p className="text-xs font-medium text-muted-foreground">{t("spreadsheet_import_upload_label", "Fazer upload do CSV")}</p>
            <div className="flex items-center gap-2 rounded-lg border border-border px-3 py-2 text-sm">
              <span className="flex-1 truncate">{fileName}</span>
              <button type="button" onClick={close} aria-label={t("close", "Fechar")} className="text-muted-foreground hover:text-foreground">
                <X className="size-4" aria-hidden="true" />
              </button>
            </div>
          </div>
          <div className="flex-1">
            {step === "environment" ? (
              <EnvironmentStep choice={choice} onChange={setChoice} environments={environments.data ?? []} environmentsLoading={environments.isLoading} folders={folders.data} />
            ) : (
              <MappingStep
                preview={current}
                state={mapping}
                onStateChange={setMapping}
                moneyCountries={moneyCountries}
                onMoneyCountry={(column, country) =>
                  setMoneyCountries((held) => {
                    const nextCountries = { ...held };
                    if (country === null) delete nextCountries[column];
                    else nextCountries[column] = country;
                    return nextCountries;
                  })
                }
                language={i18n.language}
              />
            )}
          </div>
          <div className="flex justify-end">{action}</div>
        </section>
        <aside className="hidden w-1/2 flex-col gap-3 border-l border-border bg-muted/30 p-6 sm:flex">
          <div className="flex justify-end">
            <button type="button" onClick={close} aria-label={t("close", "Fechar")} className="flex size-8 items-center justify-center rounded-full bg-muted">
              <X className="size-4" aria-hidden="true" />
            </button>
          </div>
          <div className="flex min-h-0 flex-1 flex-col gap-3 rounded-2xl border border-border bg-background p-4">
            <div className="flex items-center gap-2">
              <span className="flex-1 truncate text-sm font-semibold">{fileName}</span>
              {current && <Badge variant="secondary">{t("spreadsheet_import_preview_badge", "Pré-visualização")}</Badge>}
            </div>
            {current ? (
              <SpreadsheetPreviewTable preview={current} />
            ) : preview.isError ? (
              <div className="flex flex-col items-center gap-1 py-10 text-center text-sm">
                <p className="font-medium">{t("spreadsheet_import_preview_error", "Erro ao processar o arquivo.")}</p>
                <p className="text-muted-foreground">{t("spreadsheet_import_preview_error_hint", "Verifique se o arquivo é um CSV válido.")}</p>
                <button type="button" className="text-primary underline" onClick={() => void preview.refetch()}>
                  {t("spreadsheet_import_retry", "Tentar novamente")}
                </button>
              </div>
            ) : (
              <div className="flex flex-col gap-2" aria-hidden="true">
                {Array.from({ length: 6 }, (_, r) => (
                  <div key={r} className="flex gap-2">
                    {Array.from({ length: 3 }, (_, c) => (
                      <Skeleton key={c} className="h-4 flex-1" />
                    ))}
                  </div>
                ))}
              </div>
            )}
          </div>
        </aside>
      </DialogContent>
    </Dialog>
  );
}
