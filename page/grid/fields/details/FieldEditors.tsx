// The editor of each field type in a task details row, and when each saves.
import { useInfiniteQuery } from "@tanstack/react-query";
import { format } from "date-fns";
import { ChevronRight, ExternalLink, Plus, X } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useTaskDetails } from "../../../cards";
import { Corfirm, getLetterColor } from "../../../core/components";
import { normalizeUrl, useDebounce } from "../../../core/hooks";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, toast } from "../../../core/ui";
import { Calendar } from "../../../core/ui/calendar";
import { FileTypeIcon } from "../../../core/files";
import { cleanFileName } from "../../../desktop-bridge";
import { ChatImageViewer, type MediaItem } from "../../../media";
import { resolveCountryCurrency } from "../currency";
import { getRelationInputCards } from "../input-api";
import { relationInputCardsKey } from "../input-keys";
import type { InputCard, InputContent, InputFile } from "../input-records";
import { hasValue } from "../input-types";
import { attachInputFile, removeInputFile, type InputValueChange } from "../input-writes";
import { CurrencyInput } from "../money/CurrencyInput";
import { parseStoredMoment, showMoment, writeMoment } from "../moment-parse";

export type SaveChange = Omit<InputValueChange, "field" | "card" | "contentId" | "language">;

export interface FieldEditorProps {
  field: InputCard;
  value: InputContent;
  files: InputFile[];
  card: { id: number; uuid: string | null };
  editable: boolean;
  modal: boolean;
  onSave: (change: SaveChange) => Promise<void>;
  onFocusChange: (focused: boolean) => void;
  onFilesChange: (files: InputFile[]) => void;
}

const shownText = (content: string) => (hasValue(content) ? content : "");

export function FieldEditor(props: FieldEditorProps) {
  switch (props.field.type) {
    case "number":
    case "link":
    case "text":
      return <TextEditor {...props} />;
    case "currency":
      return <MoneyEditor {...props} />;
    case "date":
      return <DateEditor {...props} />;
    case "datetime-local":
      return <DateTimeEditor {...props} />;
    case "select":
      return <SelectEditor {...props} />;
    case "relation":
      return <RelationEditor {...props} />;
    case "file":
      return <FileEditor {...props} />;
    default:
      return <TextEditor {...props} />;
  }
}

export function Empty() {
  const { t } = useTranslation();
  return <span className="text-muted-foreground">{t("empty_text", { defaultValue: "Vazio" })}</span>;
}

/** Text, number and link: saved on leaving the input, when the text changed. */
function TextEditor({ field, value, editable, onSave, onFocusChange }: FieldEditorProps) {
  const { t } = useTranslation();
  const stored = shownText(value.content);
  const [draft, setDraft] = useState(stored);
  const focused = useRef(false);
  useEffect(() => {
    if (!focused.current) setDraft(stored);
  }, [stored]);
  const link = field.type === "link" ? normalizeUrl(draft) : undefined;
  return (
    <div className="flex w-full min-w-0 items-center gap-1">
      <input
        data-slot="custom-field-input"
        aria-label={field.name}
        type={field.type === "number" ? "number" : "text"}
        className="h-7 w-full min-w-0 rounded bg-transparent px-1 text-right outline-none [appearance:textfield] hover:bg-muted focus:bg-muted [&::-webkit-inner-spin-button]:appearance-none [&::-webkit-outer-spin-button]:appearance-none"
        placeholder={t("empty_text", { defaultValue: "Vazio" })}
        value={draft}
        disabled={!editable}
        onChange={(e) => setDraft(e.target.value)}
        onFocus={() => {
          focused.current = true;
          onFocusChange(true);
        }}
        onWheel={(e) => field.type === "number" && e.currentTarget.blur()}
        onKeyDown={(e) => e.key === "Enter" && e.currentTarget.blur()}
        onBlur={() => {
          focused.current = false;
          onFocusChange(false);
          if (draft.trim() !== stored.trim()) void onSave({ value: draft });
        }}
      />
      {link && (
        <a href={link} target="_blank" rel="noopener noreferrer" aria-label={t("open_link", { defaultValue: "Abrir link" })} className="text-muted-foreground hover:text-foreground">
          <ExternalLink className="size-3.5" />
        </a>
      )}
    </div>
  );
}

function MoneyEditor({ field, value, editable, modal, onSave, onFocusChange }: FieldEditorProps) {
  const { t, i18n } = useTranslation();
  const place = resolveCountryCurrency(value.country_code, value.currency_code, i18n.language || "pt-BR");
  const stored = hasValue(value.content) ? value.content : null;
  const [amount, setAmount] = useState<string | null>(stored);
  const focused = useRef(false);
  useEffect(() => {
    if (!focused.current) setAmount(stored);
  }, [stored]);
  return (
    <CurrencyInput
      variant="inline"
      value={amount}
      onChange={setAmount}
      country={place.country}
      modal={modal}
      placeholder={t("empty_text", { defaultValue: "Vazio" })}
      disabled={!editable}
      onCountryChange={(country, currency) => void onSave({ value: amount ?? "", currencyCode: currency, countryCode: country })}
      onFocus={() => {
        focused.current = true;
        onFocusChange(true);
      }}
      onBlur={() => {
        focused.current = false;
        onFocusChange(false);
        if ((amount ?? "") !== (stored ?? "")) void onSave({ value: amount ?? "", currencyCode: place.currency, countryCode: place.country });
      }}
      aria-label={field.name}
    />
  );
}

function ClearButton({ label, onClear }: { label: string; onClear: () => void }) {
  return (
    <button type="button" aria-label={label} onClick={onClear} className="rounded p-0.5 text-muted-foreground hover:bg-muted hover:text-foreground">
      <X className="size-3" />
    </button>
  );
}

function DateEditor({ field, value, editable, modal, onSave }: FieldEditorProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const stored = shownText(value.content);
  const day = parseStoredMoment(stored) ?? undefined;
  return (
    <div className="flex items-center gap-1">
      <Popover open={open} onOpenChange={setOpen} modal={modal}>
        <PopoverTrigger asChild>
          <button type="button" aria-label={field.name} disabled={!editable} className="rounded px-1 hover:bg-muted">
            {stored || <Empty />}
          </button>
        </PopoverTrigger>
        <PopoverContent className="w-auto p-0" align="end">
          <Calendar
            mode="single"
            selected={day}
            defaultMonth={day}
            onSelect={(picked) => {
              if (!picked) return;
              setOpen(false);
              void onSave({ value: format(picked, "dd/MM/yyyy") });
            }}
          />
        </PopoverContent>
      </Popover>
      {editable && stored && <ClearButton label={t("clear", { defaultValue: "Limpar" })} onClear={() => void onSave({ value: "" })} />}
    </div>
  );
}

const HOURS = Array.from({ length: 24 }, (_, i) => String(i).padStart(2, "0"));
const MINUTES = Array.from({ length: 60 }, (_, i) => String(i).padStart(2, "0"));

function DateTimeEditor({ field, value, editable, modal, onSave }: FieldEditorProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const stored = parseStoredMoment(shownText(value.content));
  const [day, setDay] = useState<Date | null>(stored);
  const [hour, setHour] = useState(stored ? format(stored, "HH") : "00");
  const [minute, setMinute] = useState(stored ? format(stored, "mm") : "00");
  const opened = (next: boolean) => {
    if (next) {
      // each opening starts from the stored moment
      setDay(stored);
      setHour(stored ? format(stored, "HH") : "00");
      setMinute(stored ? format(stored, "mm") : "00");
    }
    setOpen(next);
  };
  const write = (d: Date, h: string, m: string) => {
    const moment = new Date(d.getFullYear(), d.getMonth(), d.getDate(), Number(h), Number(m), 0);
    void onSave({ value: writeMoment(moment) });
  };
  const list = (label: string, items: string[], current: string, choose: (v: string) => void) => (
    <div className="flex flex-col">
      <span className="px-1 pb-1 text-xs text-muted-foreground">{label}</span>
      <div role="listbox" aria-label={label} className="flex max-h-64 flex-col overflow-y-auto">
        {items.map((item) => (
          <button
            key={item}
            type="button"
            role="option"
            aria-selected={item === current}
            onClick={() => choose(item)}
            className={cn("rounded px-2 py-0.5 text-sm hover:bg-muted", item === current && "bg-primary text-primary-foreground")}
          >
            {item}
          </button>
        ))}
      </div>
    </div>
  );
  return (
    <div className="flex items-center gap-1">
      <Popover open={open} onOpenChange={opened} modal={modal}>
        <PopoverTrigger asChild>
          <button type="button" aria-label={field.name} disabled={!editable} className="rounded px-1 hover:bg-muted">
            {showMoment(value.content) || <Empty />}
          </button>
        </PopoverTrigger>
        <PopoverContent className="flex w-auto gap-2 p-2" align="end">
          <Calendar
            mode="single"
            selected={day ?? undefined}
            defaultMonth={day ?? undefined}
            onSelect={(picked) => {
              if (!picked) return;
              setDay(picked);
              write(picked, hour, minute);
            }}
          />
          {list(t("hour", { defaultValue: "Hora" }), HOURS, hour, (h) => {
            setHour(h);
            if (day) write(day, h, minute);
          })}
          {list(t("minute", { defaultValue: "Minuto" }), MINUTES, minute, (m) => {
            setMinute(m);
            if (day) write(day, hour, m);
          })}
        </PopoverContent>
      </Popover>
      {editable && stored && <ClearButton label={t("clear", { defaultValue: "Limpar" })} onClear={() => void onSave({ value: "" })} />}
    </div>
  );
}

export function Chip({ color, children, onRemove, removeLabel }: { color: string; children: ReactNode; onRemove?: () => void; removeLabel: string }) {
  return (
    <span data-slot="custom-field-chip" className="inline-flex max-w-full items-center gap-1 rounded-full px-2 py-0.5 text-xs text-white" style={{ backgroundColor: color }}>
      <span className="truncate">{children}</span>
      {onRemove && (
        <button type="button" aria-label={removeLabel} onClick={onRemove} className="rounded-full hover:bg-black/20">
          <X className="size-3" />
        </button>
      )}
    </span>
  );
}

export function AddButton({ disabled }: { disabled: boolean }) {
  const { t } = useTranslation();
  return (
    <span className="inline-flex items-center gap-1 rounded px-1 text-muted-foreground hover:bg-muted" aria-disabled={disabled}>
      <Plus className="size-3" />
      {t("add", { defaultValue: "Adicionar" })}
    </span>
  );
}

function SelectEditor({ field, value, editable, modal, onSave }: FieldEditorProps) {
  const { t } = useTranslation();
  const option = field.option_selects.find((o) => o.id === value.option_select_id);
  const text = option?.content ?? value.option_select?.content;
  const color = option?.color ?? value.option_select?.color ?? "#6b7280";
  return (
    <div className="flex items-center gap-1">
      {value.option_select_id && text !== undefined && (
        <Chip color={color} removeLabel={t("remove", { defaultValue: "Remover" })} onRemove={editable ? () => void onSave({ value: "", optionId: null }) : undefined}>
          {text}
        </Chip>
      )}
      {editable && (
        <DropdownMenu modal={modal}>
          <DropdownMenuTrigger asChild>
            <button type="button" aria-label={field.name}>
              {value.option_select_id ? <ChevronRight className="size-3.5 text-muted-foreground" /> : <AddButton disabled={!editable} />}
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {field.option_selects.map((o) => (
              <DropdownMenuItem key={o.id} onSelect={() => void onSave({ value: "null", optionId: o.id, optionText: o.content, optionColor: o.color })}>
                <span className="size-2.5 rounded-full" style={{ backgroundColor: o.color }} />
                {o.content}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {!editable && !value.option_select_id && <Empty />}
    </div>
  );
}

function Place({ place }: { place: { name: string; photo: string | null; color: string | null } }) {
  const emoji = place.photo && !/^https?:|\//.test(place.photo) ? place.photo : null;
  return (
    <span className="inline-flex min-w-0 items-center gap-1">
      {emoji ? <span>{emoji}</span> : <span className="size-2 shrink-0 rounded-full" style={{ backgroundColor: place.color ?? "#9ca3af" }} />}
      <span className="truncate">{place.name}</span>
    </span>
  );
}

/** The related card's title, opening it; a card the reader may not see comes without one. */
export function RelationChip({ value, onClear }: { value: InputContent; onClear?: () => void }) {
  const { t } = useTranslation();
  const { openTask } = useTaskDetails();
  if (!value.relation_card_id) return null;
  const title = value.relation_card?.title;
  const removeLabel = t("remove", { defaultValue: "Remover" });
  if (title === undefined) {
    return (
      <Chip color="#9ca3af" removeLabel={removeLabel} onRemove={onClear}>
        <span data-slot="relation-no-access">{t("relation_card_no_access", { defaultValue: "Card sem acesso" })}</span>
      </Chip>
    );
  }
  return (
    <Chip color={getLetterColor(title.charAt(0).toUpperCase() || "A")} removeLabel={removeLabel} onRemove={onClear}>
      <button type="button" onClick={() => value.relation_card?.uuid && openTask(value.relation_card.uuid, title)}>
        {title}
      </button>
    </Chip>
  );
}

function RelationEditor({ field, value, editable, onSave }: FieldEditorProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const settled = useDebounce(search, 300);
  const environmentId = field.relation_environment_id ?? 0;
  const pages = useInfiniteQuery({
    queryKey: relationInputCardsKey(environmentId, settled),
    // the page's own key names its search: a later page never takes another search's text
    queryFn: ({ pageParam, queryKey }) => getRelationInputCards(Number(queryKey[1]), String(queryKey[2]), pageParam),
    initialPageParam: 1,
    getNextPageParam: (last) => (last.meta.current_page < last.meta.last_page ? last.meta.current_page + 1 : undefined),
    enabled: open && environmentId > 0,
    staleTime: 0,
    gcTime: 0,
    refetchOnMount: "always",
  });
  const cards = pages.data?.pages.flatMap((p) => p.data) ?? [];
  const changeOpen = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch("");
  };
  // The search popover is modal of its own: a details layout that locks the
  // page's scrolling would hold the result list's wheel too. Each search's
  // list starts at its top.
  return (
    <div className="flex min-w-0 items-center gap-1">
      <RelationChip value={value} onClear={editable ? () => void onSave({ value: "", relationCardId: null }) : undefined} />
      {editable && (
        <Popover open={open} onOpenChange={changeOpen} modal>
          <PopoverTrigger asChild>
            <button type="button" aria-label={field.name}>
              {value.relation_card_id ? <ChevronRight className="size-3.5 text-muted-foreground" /> : <AddButton disabled={!editable} />}
            </button>
          </PopoverTrigger>
          <PopoverContent className="w-80 p-2" align="end">
            <input
              autoFocus
              data-slot="relation-search"
              className="mb-2 h-8 w-full rounded border px-2 text-sm"
              placeholder={t("search_placeholder", { defaultValue: "Pesquise..." })}
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
            <div
              key={settled}
              data-slot="relation-results"
              data-search={settled}
              className="flex max-h-64 flex-col overflow-y-auto"
              onScroll={(e) => {
                const list = e.currentTarget;
                if (list.scrollTop + list.clientHeight >= list.scrollHeight * 0.8 && pages.hasNextPage && !pages.isFetchingNextPage) void pages.fetchNextPage();
              }}
            >
              {cards.map((c) => (
                <button
                  key={c.id}
                  type="button"
                  data-slot="relation-result"
                  className="flex flex-col items-start rounded px-2 py-1 text-left text-sm hover:bg-muted"
                  onClick={() => {
                    changeOpen(false);
                    void onSave({ value: "null", relationCardId: c.id, relationEnvironmentId: environmentId, relationTitle: c.title });
                  }}
                >
                  <span className="w-full truncate font-medium">{c.title || t("untitled_task", { defaultValue: "Tarefa sem título" })}</span>
                  <span className="flex w-full items-center gap-1 text-xs text-muted-foreground">
                    <Place place={c.environment} />
                    <ChevronRight className="size-3 shrink-0" />
                    <Place place={c.pipeline} />
                  </span>
                </button>
              ))}
              {pages.isFetching && <span className="px-2 py-1 text-xs text-muted-foreground">{t("loading", { defaultValue: "Carregando..." })}</span>}
              {!pages.isFetching && cards.length === 0 && <span className="px-2 py-1 text-xs text-muted-foreground">{t("no_relation_found", { defaultValue: "Nenhuma relação encontrada." })}</span>}
            </div>
          </PopoverContent>
        </Popover>
      )}
      {!editable && !value.relation_card_id && <Empty />}
    </div>
  );
}

const VIEWABLE = new Set(["pdf", "png", "jpg", "jpeg", "gif", "webp", "mp4"]);

function mediaItemOf(file: InputFile): MediaItem | null {
  if (!file.url || !VIEWABLE.has(file.extension)) return null;
  const kind = file.extension === "mp4" ? "video" : file.extension === "pdf" ? "document" : "image";
  return { url: file.url, name: cleanFileName(file.name), kind, isPdf: file.extension === "pdf" };
}

function FileEditor({ field, value, files, card, editable, onFilesChange }: FieldEditorProps) {
  const { t } = useTranslation();
  const picker = useRef<HTMLInputElement>(null);
  const [chosen, setChosen] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [viewing, setViewing] = useState<number | null>(null);
  const [removing, setRemoving] = useState<InputFile | null>(null);
  const items = files.map(mediaItemOf);
  const viewable = items.filter((i): i is MediaItem => i !== null);
  const open = (file: InputFile, index: number) => {
    const item = items[index];
    if (item) setViewing(viewable.indexOf(item));
    else if (file.url) window.open(file.url, "_blank", "noopener,noreferrer");
    else toast.error(t("file_without_link", { defaultValue: "Arquivo sem link disponível." }));
  };
  const save = async () => {
    if (!chosen) {
      toast.error(t("select_a_file", { defaultValue: "Selecione um arquivo!" }));
      return;
    }
    setSaving(true);
    try {
      const stored = await attachInputFile(chosen, field, card, value.id);
      if (!files.some((f) => f.path === stored.path && f.name === stored.name)) onFilesChange([...files, stored]);
      setChosen(null);
      toast.success(t("file_saved_successfully", { defaultValue: "Arquivo salvo com sucesso!" }));
    } catch {
      toast.error(t("you_dont_have_permission", { defaultValue: "Você não tem permissão." }));
    } finally {
      setSaving(false);
    }
  };
  const confirmRemove = async () => {
    const file = removing;
    setRemoving(null);
    if (!file) return;
    const before = files;
    onFilesChange(files.filter((f) => f !== file));
    try {
      await removeInputFile(file, card);
      toast.success(t("file_deleted_successfully", { defaultValue: "Arquivo deletado com sucesso" }));
    } catch (error) {
      onFilesChange(before);
      toast.error(
        error instanceof Error && error.message === "Arquivo inválido para exclusão"
          ? t("invalid_file_for_deletion", { defaultValue: "Arquivo inválido para exclusão" })
          : t("could_not_delete_file", { defaultValue: "Não foi possível deletar o arquivo" }),
      );
    }
  };
  return (
    <div className="flex min-w-0 flex-wrap items-center justify-end gap-1">
      {files.map((file, index) => (
        <span key={`${file.path}:${file.name}`} data-slot="custom-field-file" className="inline-flex max-w-full items-center gap-1 rounded border px-1.5 py-0.5 text-xs">
          <FileTypeIcon extension={file.extension} className="size-3.5" />
          <button type="button" className="truncate hover:underline" onClick={() => open(file, index)}>
            {cleanFileName(file.name)}
          </button>
          {editable && (
            <button type="button" aria-label={`${t("remove_file", { defaultValue: "Remover arquivo" })} ${file.name}`} onClick={() => setRemoving(file)} className="text-muted-foreground hover:text-foreground">
              <X className="size-3" />
            </button>
          )}
        </span>
      ))}
      {chosen && (
        <span data-slot="custom-field-chosen" className="inline-flex items-center gap-1 rounded bg-muted px-1.5 py-0.5 text-xs">
          <FileTypeIcon extension={chosen.name.split(".").pop()} className="size-3.5" />
          <span className="max-w-32 truncate">{chosen.name}</span>
        </span>
      )}
      {editable && (
        <>
          <input ref={picker} type="file" className="hidden" data-slot="custom-field-file-input" onChange={(e) => setChosen(e.target.files?.[0] ?? null)} />
          <button type="button" aria-label={`${t("add", { defaultValue: "Adicionar" })} ${field.name}`} onClick={() => picker.current?.click()}>
            <AddButton disabled={false} />
          </button>
          {(chosen || files.length === 0) && (
            <Button type="button" size="sm" variant="outline" className="h-6 px-2 text-xs" disabled={saving} onClick={() => void save()}>
              {saving ? t("saving", { defaultValue: "Salvando..." }) : t("save", { defaultValue: "Salvar" })}
            </Button>
          )}
        </>
      )}
      {!editable && files.length === 0 && <Empty />}
      <ChatImageViewer items={viewable} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />
      <Corfirm
        isOpen={removing !== null}
        setIsOpen={(open) => !open && setRemoving(null)}
        onCancel={() => setRemoving(null)}
        onConfirm={confirmRemove}
        title={t("really_delete_file", { defaultValue: "Deseja realmente deletar este arquivo?" })}
        itemName={removing?.name}
      />
    </div>
  );
}
