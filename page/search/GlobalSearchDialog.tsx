import { Fragment, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { FileAudio, FileIcon, FileImage, FileText, FileVideo, Hash, Loader2, SquarePen, UserRound, X } from "lucide-react";
import { Command as CommandPrimitive } from "cmdk";
import { useDebounce } from "../core/hooks";
import { cn, Dialog, DialogContent, DialogDescription, DialogTitle } from "../core/ui";
import { Command, CommandGroup, CommandItem, CommandList, CommandSeparator } from "../core/ui/command";
import { safeImageSrc } from "../core/links";
import { EMPTY_RESULTS, SEARCH_KINDS, searchParams, useGlobalSearch, type AnnexHit, type CardHit, type ChatHit, type InputHit, type MessageHit, type NoteHit, type SearchKind, type SearchResults } from "./search-api";
import { chatSubtitle, chatTitle, chipBackground, fileExtension, fileKind, initials, looksLikeAddress, messageChatName, messageText } from "./search-rows";
import { useOpenSearchHit } from "./open-hit";

/** The text waits this long after the last keystroke before it is searched. */
export const SEARCH_DEBOUNCE_MS = 400;

const KIND_LABELS: Record<SearchKind, string> = { tudo: "Tudo", cards: "Cards", chats: "Chats", conversas: "Conversas", notas: "Notas", documentos: "Documentos" };
/** How many of each kind "Tudo" shows. */
const ALL_LIMITS = { cards: 5, chats: 3, conversas: 3, notas: 3, documentos: 3 } as const;

const EMPTY_TEXTS: Record<Exclude<SearchKind, "tudo">, [found: string, recent: string]> = {
  cards: ["Nenhum card encontrado.", "Nenhum card recente."],
  chats: ["Nenhum chat encontrado.", "Nenhum chat recente."],
  conversas: ["Nenhuma conversa encontrada.", "Nenhuma conversa recente."],
  notas: ["Nenhuma nota encontrada.", "Nenhuma nota recente."],
  documentos: ["Nenhum documento encontrado.", "Nenhum documento recente."],
};

function EnvironmentChip({ environment }: { environment: CardHit["environment"] }) {
  if (!environment) return null;
  const icon = environment.icon;
  const src = looksLikeAddress(icon) ? safeImageSrc(icon) : null;
  return (
    <span className="inline-flex max-w-40 items-center gap-1 rounded px-1.5 py-0.5 text-xs" style={{ backgroundColor: chipBackground(environment.color) }}>
      {src ? (
        <img src={src} alt="" className="size-3.5 rounded-sm object-cover" />
      ) : icon && !looksLikeAddress(icon) ? (
        <span aria-hidden="true">{icon}</span>
      ) : (
        <span className="size-2 rounded-full" style={{ backgroundColor: environment.color || "#a1a1aa" }} />
      )}
      <span className="truncate">{environment.name}</span>
    </span>
  );
}

function RoundPicture({ src, fallback }: { src: string | null | undefined; fallback: ReactNode }) {
  const safe = looksLikeAddress(src) ? safeImageSrc(src) : null;
  return (
    <span className="flex size-8 shrink-0 items-center justify-center overflow-hidden rounded-full bg-muted text-xs font-semibold text-muted-foreground">
      {safe ? <img src={safe} alt="" className="size-full object-cover" /> : fallback}
    </span>
  );
}

function CardRow({ card }: { card: CardHit }) {
  return (
    <span className="flex min-w-0 flex-1 flex-col gap-1">
      <span className="truncate font-medium">{card.title || "Sem título"}</span>
      <span className="flex min-w-0 items-center gap-2 text-xs text-muted-foreground">
        <EnvironmentChip environment={card.environment} />
        {card.pipeline?.name && <span className="truncate">{card.pipeline.name}</span>}
        {card.type && <em className="truncate">{card.type}</em>}
      </span>
    </span>
  );
}

function ChatAvatar({ chat }: { chat: ChatHit }) {
  if (looksLikeAddress(chat.avatar)) return <RoundPicture src={chat.avatar} fallback={<Hash className="size-4" />} />;
  if (chat.chat_type === "environment") {
    const icon = chat.environment?.icon;
    return (
      <span className="flex size-8 shrink-0 items-center justify-center rounded-full text-sm" style={{ backgroundColor: chipBackground(chat.environment?.color) }}>
        {icon && !looksLikeAddress(icon) ? icon : <span className="size-2.5 rounded-full" style={{ backgroundColor: chat.environment?.color || "#a1a1aa" }} />}
      </span>
    );
  }
  return <RoundPicture src={null} fallback={chat.chat_type === "channel" ? <Hash className="size-4" /> : <UserRound className="size-4" />} />;
}

function ChatRow({ chat }: { chat: ChatHit }) {
  const subtitle = chatSubtitle(chat);
  return (
    <>
      <ChatAvatar chat={chat} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium">{chatTitle(chat)}</span>
        {subtitle && <span className="truncate text-xs text-muted-foreground">{subtitle}</span>}
      </span>
    </>
  );
}

function MessageRow({ message }: { message: MessageHit }) {
  const said = messageText(message);
  return (
    <>
      <RoundPicture src={message.sender?.photo} fallback={initials(message.sender?.name || message.chat.name)} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="flex items-center gap-1.5 truncate font-medium">
          {message.is_read === false && <span data-slot="unread-dot" className="size-2 shrink-0 rounded-full bg-vorn" />}
          {messageChatName(message)}
        </span>
        <span className="truncate text-xs text-muted-foreground">
          {message.sender?.name && `${message.sender.name}: `}
          {said ?? <em>Mensagem sem texto</em>}
        </span>
      </span>
    </>
  );
}

function NoteRow({ note }: { note: NoteHit }) {
  return (
    <>
      <SquarePen className="size-4 text-muted-foreground" aria-hidden="true" />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium">{note.title || "Sem título"}</span>
        <span className="flex gap-2 truncate text-xs text-muted-foreground">
          {note.card?.title && <span className="truncate">{note.card.title}</span>}
          {note.folder?.name && (
            <span className="truncate">
              {note.folder.icon} {note.folder.name}
            </span>
          )}
          {note.type && <em>{note.type}</em>}
        </span>
      </span>
    </>
  );
}

const KIND_ICONS = { image: FileImage, video: FileVideo, audio: FileAudio, input: FileText } as const;

function FileRow({ file, under, isInput }: { file: AnnexHit | InputHit; under: string | null | undefined; isInput: boolean }) {
  const kind = fileKind(file, isInput);
  const thumbnail = !isInput && kind === "image" ? safeImageSrc((file as AnnexHit).urls?.["250"]) : null;
  const Icon = KIND_ICONS[kind as keyof typeof KIND_ICONS] ?? (fileExtension(file) === "pdf" ? FileText : FileIcon);
  return (
    <>
      <span className="flex size-8 shrink-0 items-center justify-center overflow-hidden rounded bg-muted">
        {thumbnail ? <img src={thumbnail} alt="" className="size-full object-cover" /> : <Icon className="size-4 text-muted-foreground" aria-hidden="true" />}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium">{file.name || "Arquivo sem nome"}</span>
        {under && <span className="truncate text-xs text-muted-foreground">{under}</span>}
      </span>
    </>
  );
}

interface ResultListProps {
  results: SearchResults;
  kind: SearchKind;
  blank: boolean;
  actions: ReturnType<typeof useOpenSearchHit>;
  close: () => void;
}

function ResultList({ results, kind, blank, actions, close }: ResultListProps) {
  const all = kind === "tudo";
  const limit = (name: keyof typeof ALL_LIMITS, list: unknown[]) => (all ? list.slice(0, ALL_LIMITS[name]) : list);
  const heading = (name: Exclude<SearchKind, "tudo">) => {
    const label = KIND_LABELS[name];
    if (!blank) return label;
    return all ? (name === "cards" ? "Cards recentes" : label) : `${label} recentes`;
  };
  const files = [...results.anexos.map((file) => ({ file, isInput: false as const })), ...results.inputs.map((file) => ({ file, isInput: true as const }))];
  const groups: { name: Exclude<SearchKind, "tudo">; items: ReactNode[] }[] = [
    {
      name: "cards",
      items: (limit("cards", results.cards) as CardHit[]).map((card) => (
        <CommandItem key={`card-${card.id}`} value={`card-${card.id}`} onSelect={() => actions.openCard(card)}>
          <CardRow card={card} />
        </CommandItem>
      )),
    },
    {
      name: "chats",
      items: (limit("chats", results.chats) as ChatHit[]).map((chat) => (
        <CommandItem key={`chat-${chat.id}`} value={`chat-${chat.id}`} onSelect={() => actions.openChat(chat)}>
          <ChatRow chat={chat} />
        </CommandItem>
      )),
    },
    {
      name: "conversas",
      items: (limit("conversas", results.conversas) as MessageHit[]).map((message) => (
        <CommandItem key={`message-${message.message_id}`} value={`message-${message.message_id}`} onSelect={() => actions.openChat(message.chat, message)}>
          <MessageRow message={message} />
        </CommandItem>
      )),
    },
    {
      name: "notas",
      items: (limit("notas", results.notas) as NoteHit[]).map((note, index) => (
        <CommandItem key={`note-${note.id ?? note.numeric_id ?? index}`} value={`note-${note.id ?? note.numeric_id ?? index}`} onSelect={() => actions.openNote(note)}>
          <NoteRow note={note} />
        </CommandItem>
      )),
    },
    {
      name: "documentos",
      items: (limit("documentos", files) as typeof files).map(({ file, isInput }) => (
        <CommandItem
          key={`${isInput ? "input" : "annex"}-${file.id}`}
          value={`${isInput ? "input" : "annex"}-${file.id}`}
          onSelect={() => {
            const card = isInput ? null : (file as AnnexHit).card;
            if (card) actions.openCard({ ...card, type: null, environment: null }, { tab: "attachments", inPlace: true });
            else close();
          }}
        >
          <FileRow file={file} isInput={isInput} under={isInput ? (file as InputHit).field_name : (file as AnnexHit).card?.title} />
        </CommandItem>
      )),
    },
  ];
  const shown = groups.filter((group) => (all || group.name === kind) && group.items.length > 0);
  if (shown.length === 0) {
    const text = kind === "tudo" ? "Nenhum resultado encontrado." : EMPTY_TEXTS[kind][blank ? 1 : 0];
    return <p className="py-8 text-center text-sm text-muted-foreground">{text}</p>;
  }
  return (
    <>
      {shown.map((group, index) => (
        <Fragment key={group.name}>
          {index > 0 && <CommandSeparator />}
          <CommandGroup heading={heading(group.name)}>{group.items}</CommandGroup>
        </Fragment>
      ))}
    </>
  );
}

/** The Ctrl+K dialog: one box that searches the company's cards, chats, messages, notes and files. */
export function GlobalSearchDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="global-search" className="top-[12vh] translate-y-0 gap-0 overflow-hidden p-0 sm:max-w-2xl" showCloseButton={false}>
        <DialogTitle className="sr-only">{t("search_text", "Pesquisar")}</DialogTitle>
        <DialogDescription className="sr-only">{t("global_search_description", "Busque cards, chats, conversas, notas e documentos.")}</DialogDescription>
        <SearchPanel close={() => onOpenChange(false)} />
      </DialogContent>
    </Dialog>
  );
}

/** The dialog's content; it lives only while the dialog is open, so closing resets the text, the kind and the chips. */
function SearchPanel({ close }: { close: () => void }) {
  const [text, setText] = useState("");
  const [kind, setKind] = useState<SearchKind>("tudo");
  const [assignedToMe, setAssignedToMe] = useState(false);
  const [createdByMe, setCreatedByMe] = useState(false);
  const settled = useDebounce(text, SEARCH_DEBOUNCE_MS);
  const blank = settled.trim() === "";
  const params = searchParams(settled, kind, assignedToMe, createdByMe);
  const search = useGlobalSearch(params);
  const actions = useOpenSearchHit(close);

  const typed = (value: string) => {
    setText(value);
    if (value.trim() === "") {
      setAssignedToMe(false);
      setCreatedByMe(false);
    }
  };
  const chips = [
    kind === "cards" && { label: "Atribuídos a mim", on: assignedToMe, toggle: () => setAssignedToMe((on) => !on) },
    (kind === "cards" || kind === "notas") && { label: "Criadas por mim", on: createdByMe, toggle: () => setCreatedByMe((on) => !on) },
  ].filter((chip): chip is { label: string; on: boolean; toggle: () => void } => Boolean(chip));

  return (
        <Command shouldFilter={false} className="rounded-none">
          <div className="flex items-center gap-2 border-b px-3">
            <CommandPrimitive.Input
              autoFocus
              value={text}
              onValueChange={typed}
              placeholder="Buscar..."
              aria-label="Buscar..."
              className="h-12 flex-1 bg-transparent text-sm outline-none placeholder:text-muted-foreground"
            />
            {search.isFetching && !search.isLoading ? (
              <Loader2 data-slot="search-spinner" className="size-4 animate-spin text-muted-foreground" aria-hidden="true" />
            ) : (
              text !== "" && (
                <button type="button" aria-label="Limpar busca" onClick={() => typed("")} className="flex size-6 items-center justify-center rounded text-muted-foreground hover:text-foreground">
                  <X className="size-4" aria-hidden="true" />
                </button>
              )
            )}
          </div>
          <div role="tablist" className="flex gap-1 overflow-x-auto border-b px-2 py-1.5">
            {SEARCH_KINDS.map((entry) => (
              <button
                key={entry}
                type="button"
                role="tab"
                aria-selected={kind === entry}
                onClick={() => setKind(entry)}
                className={cn("rounded-full px-3 py-1 text-sm text-muted-foreground hover:bg-accent", kind === entry && "bg-accent font-medium text-foreground")}
              >
                {KIND_LABELS[entry]}
              </button>
            ))}
          </div>
          {chips.length > 0 && (
            <div className="flex gap-2 px-3 pt-2">
              {chips.map((chip) => (
                <button
                  key={chip.label}
                  type="button"
                  aria-pressed={chip.on}
                  onClick={chip.toggle}
                  className={cn("rounded-full border px-2.5 py-0.5 text-xs", chip.on ? "border-vorn bg-vorn/10 text-vorn" : "text-muted-foreground")}
                >
                  {chip.label}
                </button>
              ))}
            </div>
          )}
          <CommandList data-slot="search-results" className="max-h-[60vh] p-1">
            {search.isLoading ? (
              <p className="py-8 text-center text-sm text-muted-foreground">Carregando…</p>
            ) : (
              <ResultList results={search.data ?? EMPTY_RESULTS} kind={kind} blank={blank} actions={actions} close={close} />
            )}
          </CommandList>
        </Command>
  );
}
