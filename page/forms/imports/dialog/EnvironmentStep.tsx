// The first step: an existing environment of the company, or a new one with
// its icon, name and folder.
import { Check, ChevronDown, LayoutGrid } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { EmojiPicker } from "../../../chat";
import { colorOptions } from "../../../core/components";
import { Button, cn, Input, Popover, PopoverContent, PopoverTrigger, Skeleton } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import { folderChoices, type Environment, type FolderTree } from "../../../environments";

export const DEFAULT_COLOR = "#3b82f6";
export const EMOJI_COLOR = "#6366f1";

export interface EnvironmentChoice {
  mode: "select" | "new";
  environmentUuid: string | null;
  name: string;
  emoji: string;
  color: string;
  folderId: number | null;
}

export interface EnvironmentStepProps {
  choice: EnvironmentChoice;
  onChange: (choice: EnvironmentChoice) => void;
  environments: readonly Environment[];
  environmentsLoading: boolean;
  folders: FolderTree | null | undefined;
}

function EnvironmentMark({ environment }: { environment: Environment }) {
  const color = typeof environment.color === "string" && environment.color !== "" ? environment.color : null;
  const photo = typeof environment.photo === "string" && environment.photo !== "" ? environment.photo : null;
  if (photo && color)
    return (
      <span className="flex size-7 items-center justify-center rounded-lg text-sm" style={{ backgroundColor: color }}>
        {photo}
      </span>
    );
  if (color) return <span className="size-7 rounded-lg" style={{ backgroundColor: color }} />;
  return <span className="flex size-7 items-center justify-center rounded-lg bg-muted text-xs font-semibold">{environment.name.charAt(0).toUpperCase()}</span>;
}

export function EnvironmentStep({ choice, onChange, environments, environmentsLoading, folders }: EnvironmentStepProps) {
  const { t } = useTranslation();
  const set = (change: Partial<EnvironmentChoice>) => onChange({ ...choice, ...change });
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm font-medium">{t("spreadsheet_import_where", "Escolha onde importar os dados")}</p>
      <div role="radiogroup" className="grid grid-cols-2 gap-1 rounded-xl bg-muted p-1">
        {(["select", "new"] as const).map((mode) => (
          <button
            key={mode}
            type="button"
            role="radio"
            aria-checked={choice.mode === mode}
            onClick={() => set({ mode })}
            className={cn("rounded-lg px-3 py-1.5 text-sm", choice.mode === mode ? "bg-background font-medium shadow-sm" : "text-muted-foreground")}
          >
            {mode === "select" ? t("spreadsheet_import_select_environment", "Selecionar ambiente") : t("spreadsheet_import_new_environment", "Novo ambiente")}
          </button>
        ))}
      </div>
      {choice.mode === "select" ? (
        <div className="flex flex-col gap-2">
          <p className="text-xs text-muted-foreground">{t("spreadsheet_import_pick_environment", "Escolha um ambiente")}</p>
          <div className="flex max-h-64 flex-col gap-1 overflow-y-auto">
            {environmentsLoading
              ? Array.from({ length: 4 }, (_, i) => <Skeleton key={i} className="h-10 w-full rounded-lg" />)
              : environments.map((environment) => (
                  <button
                    key={environment.uuid}
                    type="button"
                    onClick={() => set({ environmentUuid: environment.uuid })}
                    className={cn("flex items-center gap-3 rounded-lg border px-3 py-2 text-left text-sm", choice.environmentUuid === environment.uuid ? "border-primary bg-primary/5" : "border-border hover:bg-muted/50")}
                  >
                    <EnvironmentMark environment={environment} />
                    <span className="flex-1 truncate">{environment.name}</span>
                    {choice.environmentUuid === environment.uuid && <Check className="size-4 text-primary" aria-hidden="true" />}
                  </button>
                ))}
          </div>
        </div>
      ) : (
        <NewEnvironment choice={choice} set={set} folders={folders} />
      )}
    </div>
  );
}

function NewEnvironment({ choice, set, folders }: { choice: EnvironmentChoice; set: (change: Partial<EnvironmentChoice>) => void; folders: FolderTree | null | undefined }) {
  const { t } = useTranslation();
  const [iconOpen, setIconOpen] = useState(false);
  const [folderOpen, setFolderOpen] = useState(false);
  const choices = useMemo(() => folderChoices(folders), [folders]);
  const folder = choices.find((c) => c.id === choice.folderId);
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-2">
        <p className="text-xs text-muted-foreground">{t("spreadsheet_import_icon_and_name", "Ícone e Nome")}</p>
        <div className="flex items-center gap-2">
          <Popover open={iconOpen} onOpenChange={setIconOpen}>
            <PopoverTrigger asChild>
              <button
                type="button"
                aria-label={t("spreadsheet_import_icon", "Ícone")}
                className="flex size-10 shrink-0 items-center justify-center rounded-lg text-lg text-white"
                style={{ backgroundColor: choice.emoji ? EMOJI_COLOR : choice.color }}
              >
                {choice.emoji || <LayoutGrid className="size-4" aria-hidden="true" />}
              </button>
            </PopoverTrigger>
            <PopoverContent className="w-80" align="start">
              <p className="mb-2 text-xs font-medium">{t("spreadsheet_import_colors", "Cores")}</p>
              <div className="mb-3 grid grid-cols-9 gap-1.5">
                {colorOptions.map((option) => (
                  <button
                    key={option.hex}
                    type="button"
                    aria-label={option.name}
                    className="size-6 rounded-full"
                    style={{ backgroundColor: option.hex }}
                    onClick={() => {
                      set({ color: option.hex, emoji: "" });
                      setIconOpen(false);
                    }}
                  />
                ))}
              </div>
              <p className="mb-2 text-xs font-medium">{t("spreadsheet_import_icons", "Ícones")}</p>
              <div className="h-[300px]">
                <EmojiPicker
                  onPick={(emoji: string) => {
                    set({ emoji, color: EMOJI_COLOR });
                    setIconOpen(false);
                  }}
                />
              </div>
            </PopoverContent>
          </Popover>
          <Input value={choice.name} onChange={(event) => set({ name: event.target.value })} placeholder={t("spreadsheet_import_name_placeholder", "Digite o nome do ambiente")} aria-label={t("spreadsheet_import_name_placeholder", "Digite o nome do ambiente")} />
        </div>
      </div>
      <div className="flex flex-col gap-2">
        <p className="text-xs text-muted-foreground">{t("spreadsheet_import_folder_optional", "Pasta (Opcional)")}</p>
        <Popover open={folderOpen} onOpenChange={setFolderOpen}>
          <PopoverTrigger asChild>
            <Button variant="outline" className="justify-between">
              <span className="truncate">{folder ? folder.path : t("select_a_folder", "Selecione uma pasta")}</span>
              <ChevronDown className="size-4 opacity-60" aria-hidden="true" />
            </Button>
          </PopoverTrigger>
          <PopoverContent className="w-72 p-0" align="start">
            <Command>
              <CommandInput placeholder={t("spreadsheet_import_search_folder", "Buscar pasta...")} />
              <CommandList className="max-h-[200px]">
                <CommandEmpty>{t("spreadsheet_import_no_folder", "Nenhuma pasta encontrada.")}</CommandEmpty>
                <CommandGroup>
                  {choices.map((c) => (
                    <CommandItem
                      key={c.id}
                      value={`${c.path} ${c.id}`}
                      onSelect={() => {
                        set({ folderId: c.id === choice.folderId ? null : c.id });
                        setFolderOpen(false);
                      }}
                    >
                      <span className="flex-1 truncate">{c.path}</span>
                      <Check className={cn("size-3.5", c.id === choice.folderId ? "opacity-100" : "opacity-0")} aria-hidden="true" />
                    </CommandItem>
                  ))}
                </CommandGroup>
              </CommandList>
            </Command>
          </PopoverContent>
        </Popover>
      </div>
    </div>
  );
}
