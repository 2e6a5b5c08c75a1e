import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { Check, Folder as FolderIcon, Plus, X } from "lucide-react";
import { generateUuid } from "../../core/db";
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  RadioGroup,
  RadioGroupItem,
  Spinner,
  toast,
} from "../../core/ui";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { blankColumn, ColumnsIncomplete, defaultColumns, NO_PROGRESS, runEnvironmentCreation, type ColumnDraft, type CreationProgress } from "./create-environment";
import { creationDeps, createFolder } from "./creation-deps";
import { EnvironmentIconPicker, IconBadge, type IconChoice } from "./EnvironmentIcon";
import { folderChoices, useFoldersQuery } from "./folder-tree";
import { FolderPicker } from "./FolderPicker";

export interface ModalFoldersProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Starts on the environment choice inside this folder ("Adicionar ambiente" of a folder). */
  folderId?: number | null;
  /** The environment whose delete was refused: the new one replaces it, and no folder can be made here. */
  replaceEnvironmentId?: number;
  /** What an earlier "Cadastrar" of this opening already made. */
  progress?: CreationProgress;
  onProgress?: (progress: CreationProgress) => void;
}

type Choice = "folder" | "environment";

const DEFAULT_LOOK: IconChoice = { photo: "", color: "#3b82f6" };
// An emoji shows beside this colour.
const EMOJI_COLOR = "#6366f1";

/** One column of the new environment: its look, its name and its remove button. */
function ColumnRow({ column, onChange, onRemove }: { column: ColumnDraft; onChange: (next: ColumnDraft) => void; onRemove: () => void }) {
  const { t } = useTranslation();
  return (
    <li className="flex items-center gap-2" data-slot="new-column">
      <EnvironmentIconPicker
        value={{ photo: column.photo, color: column.color }}
        onPick={(look) => onChange({ ...column, photo: look.photo, color: look.photo ? column.color : look.color })}
        label={t("choose_color_or_emoji", "Escolher cor ou emoji")}
      >
        <IconBadge photo={column.photo} color={column.color} name={column.name} />
      </EnvironmentIconPicker>
      <Input value={column.name} aria-label={t("column_name", "Nome da coluna")} onChange={(e) => onChange({ ...column, name: e.target.value })} />
      <Button type="button" variant="ghost" size="icon" aria-label={t("remove_column", "Remover coluna")} onClick={onRemove}>
        <X className="size-4" aria-hidden="true" />
      </Button>
    </li>
  );
}

/** "Cadastrar pasta ou ambiente": a new folder, or a new environment with its first columns. */
export function ModalFolders({ open, onOpenChange, folderId = null, replaceEnvironmentId, progress: keptProgress, onProgress }: ModalFoldersProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const client = useQueryClient();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { data: tree } = useFoldersQuery(enterprise?.id, user?.id);
  const choices = useMemo(() => folderChoices(tree), [tree]);
  const replacing = replaceEnvironmentId !== undefined;
  const startsOnEnvironment = replacing || folderId !== null;

  const freshColumns = () => defaultColumns((key, fallback) => t(key, fallback), generateUuid);
  const [choice, setChoice] = useState<Choice | null>(startsOnEnvironment ? "environment" : null);
  const [permission, setPermission] = useState<"public" | "private">("public");
  const [name, setName] = useState("");
  const [look, setLook] = useState<IconChoice>(DEFAULT_LOOK);
  const [folder, setFolder] = useState<number | null>(folderId);
  const [columns, setColumns] = useState<ColumnDraft[]>(freshColumns);
  const [folderName, setFolderName] = useState("");
  const [folderLook, setFolderLook] = useState<IconChoice>({ photo: "", color: null });
  const [saving, setSaving] = useState(false);
  const [progress, setProgressState] = useState<CreationProgress>(keptProgress ?? NO_PROGRESS);
  const setProgress = (next: CreationProgress) => {
    setProgressState(next);
    onProgress?.(next);
  };
  const [missingColumns, setMissingColumns] = useState(0);

  // Each opening starts from the caller's choice and the three default columns.
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      setChoice(startsOnEnvironment ? "environment" : null);
      setPermission("public");
      setName("");
      setLook(DEFAULT_LOOK);
      setFolder(folderId);
      setColumns(freshColumns());
      setFolderName("");
      setFolderLook({ photo: "", color: null });
      setProgressState(NO_PROGRESS);
      setMissingColumns(0);
    }
  }

  const environmentExists = progress.environment !== null;
  const canSubmit =
    !saving && choice !== null && (choice === "environment" ? name.trim() !== "" || environmentExists : folderName.trim() !== "");

  const refreshTrees = () => {
    void client.invalidateQueries({ queryKey: ["folders"] });
    void client.invalidateQueries({ queryKey: ["environments"] });
  };

  const submitEnvironment = async () => {
    if (!user || !enterprise) return;
    setSaving(true);
    try {
      const draft = { name, permission, photo: look.photo, color: look.photo ? EMOJI_COLOR : (look.color ?? DEFAULT_LOOK.color!), folderId: folder, columns, ...(replacing ? { oldEnvironmentId: replaceEnvironmentId } : {}) };
      const environment = await runEnvironmentCreation(draft, { userId: user.id, companyId: enterprise.id }, progress, creationDeps);
      setProgress(NO_PROGRESS);
      onOpenChange(false);
      toast.success(t("new_database_created_successfully", "Nova base de dados criada com sucesso!"));
      navigate(`/c/${enterprise.uuid}/e/${environment.uuid}/k`);
      setColumns(freshColumns());
    } catch (error) {
      if (error instanceof ColumnsIncomplete) {
        // The environment exists: the next "Cadastrar" only adds what is missing.
        setProgress(error.progress);
        setMissingColumns(error.missing);
        console.error("Failed to create the environment's columns:", error.cause);
      } else {
        console.error("Failed to create the environment:", error);
      }
    } finally {
      setSaving(false);
      refreshTrees();
    }
  };

  const submitFolder = async () => {
    if (!enterprise) return;
    setSaving(true);
    try {
      await createFolder({ name: folderName.trim(), parent_id: null, enterprise_id: enterprise.id, emoji: folderLook.photo });
      onOpenChange(false);
      toast.success(t("folder_created_successfully", "Pasta criada com sucesso!"));
    } catch (error) {
      console.error("Failed to create the folder:", error);
    } finally {
      setSaving(false);
      refreshTrees();
    }
  };

  const option = (value: Choice, label: string) => (
    <button
      type="button"
      aria-pressed={choice === value}
      onClick={() => setChoice(value)}
      disabled={environmentExists}
      className={cn("flex-1 rounded-xl border p-3 text-sm font-medium", choice === value ? "border-primary bg-primary/5" : "border-border")}
    >
      {label}
    </button>
  );

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="modal-folders" className="max-h-[90vh] overflow-y-auto sm:max-w-lg">
        <DialogHeader>
          <DialogTitle>{t("register_folder_or_environment", "Cadastrar pasta ou ambiente")}</DialogTitle>
          {replacing && (
            <DialogDescription className="text-red-600">
              {t("last_environment_warning", "Crie um novo ambiente para substituir o atual, pois ele não pode ser excluído sem que haja pelo menos um ativo.")}
            </DialogDescription>
          )}
        </DialogHeader>

        {!replacing && (
          <div className="flex gap-2">
            {option("folder", t("new_folder_option", "Nova pasta"))}
            {option("environment", t("new_environment_option", "Novo ambiente"))}
          </div>
        )}

        {choice === "folder" && (
          <div className="flex flex-col gap-2">
            <Label htmlFor="new-folder-name">{t("folder_name", "Nome da pasta")}</Label>
            <div className="flex gap-2">
              <EnvironmentIconPicker value={folderLook} onPick={setFolderLook} label={t("choose_color_or_emoji", "Escolher cor ou emoji")}>
                {folderLook.photo ? <IconBadge {...folderLook} /> : <FolderIcon className="size-4" aria-hidden="true" />}
              </EnvironmentIconPicker>
              <Input id="new-folder-name" value={folderName} onChange={(e) => setFolderName(e.target.value)} placeholder={t("folder_name", "Nome da pasta")} />
            </div>
          </div>
        )}

        {choice === "environment" && (
          <div className="flex flex-col gap-4">
            <fieldset className="flex flex-col gap-2" disabled={environmentExists}>
              <Label>{t("privacy_text", "Privacidade")}</Label>
              <RadioGroup value={permission} onValueChange={(v) => setPermission(v as "public" | "private")} className="flex gap-4">
                <label className="flex items-center gap-2 text-sm">
                  <RadioGroupItem value="public" /> {t("public_text", "Público")}
                </label>
                <label className="flex items-center gap-2 text-sm">
                  <RadioGroupItem value="private" /> {t("private_text", "Privado")}
                </label>
              </RadioGroup>
            </fieldset>
            <div className="flex flex-col gap-2">
              <Label htmlFor="new-environment-name">{t("environment_name", "Nome do ambiente")}</Label>
              <div className="flex gap-2">
                <EnvironmentIconPicker
                  value={look}
                  onPick={(next) => setLook(next.photo ? { photo: next.photo, color: EMOJI_COLOR } : { photo: "", color: next.color })}
                  label={t("choose_color_or_emoji", "Escolher cor ou emoji")}
                  disabled={environmentExists}
                >
                  <IconBadge {...look} name={name} />
                </EnvironmentIconPicker>
                <Input
                  id="new-environment-name"
                  value={name}
                  disabled={environmentExists}
                  onChange={(e) => setName(e.target.value)}
                  placeholder={t("enter_environment_name", "Digite o nome do ambiente")}
                />
              </div>
            </div>
            <div className="flex flex-col gap-2">
              <Label>{t("choose_folder", "Pasta")}</Label>
              <FolderPicker choices={choices} value={folder} onChange={environmentExists ? () => undefined : setFolder} label={t("choose_folder", "Pasta")} emptyText={t("select_a_folder", "Selecione uma pasta")} />
            </div>
            <div className="flex flex-col gap-2">
              <div className="flex items-center justify-between">
                <Label>{t("columns_text", "Colunas")}</Label>
                <Button type="button" variant="ghost" size="icon" aria-label={t("add_column", "Adicionar coluna")} onClick={() => setColumns((list) => [...list, blankColumn(generateUuid)])}>
                  <Plus className="size-4" aria-hidden="true" />
                </Button>
              </div>
              <ul className="flex flex-col gap-2">
                {columns.map((column) =>
                  progress.createdColumns.has(column.key) ? (
                    <li key={column.key} className="flex items-center gap-2 px-1 text-sm text-muted-foreground">
                      <Check className="size-4" aria-hidden="true" /> {column.name}
                    </li>
                  ) : (
                    <ColumnRow
                      key={column.key}
                      column={column}
                      onChange={(next) => setColumns((list) => list.map((c) => (c.key === next.key ? next : c)))}
                      onRemove={() => setColumns((list) => list.filter((c) => c.key !== column.key))}
                    />
                  ),
                )}
              </ul>
              {missingColumns > 0 && (
                <p role="alert" className="text-sm text-red-600">
                  {t("environment_partial_columns_error", "Ambiente criado, mas {{n}} coluna(s) não foram criadas. Adicione manualmente.", { n: missingColumns })}
                </p>
              )}
            </div>
          </div>
        )}

        <DialogFooter>
          <Button type="button" variant="outline" onClick={() => onOpenChange(false)}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button type="button" disabled={!canSubmit} onClick={() => void (choice === "folder" ? submitFolder() : submitEnvironment())}>
            {saving && <Spinner className="size-4 animate-spin" aria-hidden="true" />}
            {t("register_text", "Cadastrar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
