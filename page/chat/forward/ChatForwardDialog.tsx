import { Check, Paperclip, Search, X } from "lucide-react";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Textarea } from "../../core/ui";
import { cn } from "../../core/ui/cn";
import { toast } from "../../core/ui/toast";
import type { ChatMessage, ChatSummary } from "../api/chat-records";
import { chatService, type ChatService } from "../api/chat-service";
import { useChatContext } from "../chat-context";
import { carriesFiles, MAX_FILE_BYTES } from "../composer/attachment-rule";
import { ChatIcon } from "../common/ChatIcon";
import { chatTabPath } from "../common/chat-paths";
import { forwardMessage } from "../sending/message-sending";
import { forwardSections, type ForwardSectionKind } from "./forward-choices";

export interface ChatForwardDialogProps {
  /** The message being forwarded; the dialog is open while there is one. */
  message: ChatMessage | null;
  onClose: () => void;
  service?: Pick<ChatService, "forwardMessage">;
}

const MAX_COMMENT_ROWS = 4;

/** Picks the chats a message goes to, with an optional comment and files of its own. */
export function ChatForwardDialog({ message, onClose, service = chatService }: ChatForwardDialogProps) {
  const { t } = useTranslation();
  const { chats } = useChatContext();
  const navigate = useNavigate();
  const { enterprise_id: companyUuid = "" } = useParams();
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState<string[]>([]);
  const [comment, setComment] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [dragging, setDragging] = useState(false);
  const [sending, setSending] = useState(false);
  const picker = useRef<HTMLInputElement>(null);

  const sections = forwardSections(chats, query);
  const sectionTitle: Record<ForwardSectionKind, string> = {
    direct: t("chat_page.forward.sections.direct", "Diretos"),
    channel: t("chat_page.forward.sections.channel", "Canais"),
    environment: t("chat_page.forward.sections.environment", "Ambientes"),
  };
  const chosen = selected.map((id) => chats[id]).filter((chat): chat is ChatSummary => !!chat);

  const close = () => {
    setQuery("");
    setSelected([]);
    setComment("");
    setFiles([]);
    setDragging(false);
    onClose();
  };

  const toggle = (id: string) => setSelected((current) => (current.includes(id) ? current.filter((entry) => entry !== id) : [...current, id]));

  const addFiles = (incoming: Iterable<File>) => {
    const accepted: File[] = [];
    for (const file of incoming) {
      if (file.size > MAX_FILE_BYTES) toast.error(`${file.name}${t("chat_page.forward.file_too_large", " excede 50MB")}`);
      else accepted.push(file);
    }
    if (accepted.length > 0) setFiles((current) => [...current, ...accepted]);
  };

  const submit = async () => {
    if (!message || selected.length === 0 || sending) return;
    const chatIds = [...selected];
    setSending(true);
    const sent = await forwardMessage(service, { messageId: message.id, chatIds, comment, files });
    setSending(false);
    if (!sent) return;
    close();
    if (chatIds.length === 1) void navigate(chatTabPath(companyUuid, chatIds[0]!, "messages"));
  };

  const count = selected.length;
  const label = sending
    ? t("chat_page.forward.sending", "Encaminhando...")
    : count > 0
      ? t("chat_page.forward.submit_count", { count, defaultValue: "Encaminhar ({{count}})" })
      : t("chat_page.forward.submit", "Encaminhar");
  const commentRows = Math.min(MAX_COMMENT_ROWS, Math.max(1, comment.split("\n").length));

  return (
    <Dialog open={message !== null} onOpenChange={(open) => !open && close()}>
      <DialogContent
        data-slot="chat-forward-dialog"
        className="flex max-h-[85dvh] flex-col gap-3"
        onDragOver={(event) => {
          if (!carriesFiles(event)) return;
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={(event) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
        }}
        onDrop={(event) => {
          if (!carriesFiles(event)) return;
          event.preventDefault();
          setDragging(false);
          addFiles(event.dataTransfer.files);
        }}
      >
        <DialogHeader>
          <DialogTitle>{t("chat_page.forward.title", "Encaminhar mensagem")}</DialogTitle>
          <DialogDescription>{t("chat_page.forward.description", "Selecione um ou mais chats para encaminhar.")}</DialogDescription>
        </DialogHeader>
        <div className="relative">
          <Search className="text-muted-foreground pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2" aria-hidden="true" />
          <Input
            value={query}
            onChange={(event) => setQuery(event.target.value)}
            placeholder={t("chat_page.forward.search", "Buscar chat")}
            aria-label={t("chat_page.forward.search", "Buscar chat")}
            className="pl-9"
          />
        </div>
        {chosen.length > 0 && (
          <ul className="flex flex-wrap gap-1" aria-label={t("chat_page.forward.selected", "Chats selecionados")}>
            {chosen.map((chat) => (
              <li key={chat.id} className="bg-muted flex items-center gap-1 rounded-full py-0.5 pr-1 pl-2 text-xs">
                {chat.name}
                <button
                  type="button"
                  onClick={() => toggle(String(chat.id))}
                  aria-label={`${t("chat_page.forward.remove", "Remover ")}${chat.name ?? ""}`}
                  className="hover:bg-background rounded-full p-0.5"
                >
                  <X className="size-3" aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="min-h-32 flex-1 overflow-y-auto rounded-lg border" data-slot="forward-chat-list">
          {sections.length === 0 ? (
            <p className="text-muted-foreground p-4 text-center text-sm">{t("chat_page.forward.empty", "Nenhum chat encontrado")}</p>
          ) : (
            sections.map((section) => (
              <section key={section.kind} aria-label={sectionTitle[section.kind]} className="py-1">
                <h3 className="text-muted-foreground px-3 py-1 text-xs font-semibold uppercase">{sectionTitle[section.kind]}</h3>
                <ul>
                  {section.chats.map((chat) => {
                    const id = String(chat.id);
                    const on = selected.includes(id);
                    return (
                      <li key={id}>
                        <button
                          type="button"
                          role="checkbox"
                          aria-checked={on}
                          onClick={() => toggle(id)}
                          className={cn("hover:bg-muted flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm", on && "bg-muted")}
                        >
                          <ChatIcon chat={chat} />
                          <span className="min-w-0 flex-1 truncate">{chat.name}</span>
                          {on && <Check className="text-vorn size-4" aria-hidden="true" />}
                        </button>
                      </li>
                    );
                  })}
                </ul>
              </section>
            ))
          )}
        </div>
        <Textarea
          value={comment}
          onChange={(event) => setComment(event.target.value)}
          rows={commentRows}
          placeholder={t("chat_page.forward.comment", "Adicionar comentário (opcional)")}
          aria-label={t("chat_page.forward.comment", "Adicionar comentário (opcional)")}
          className="field-sizing-fixed min-h-0 resize-none"
        />
        {files.length > 0 && (
          <ul className="flex flex-wrap gap-1" data-slot="forward-files">
            {files.map((file, index) => (
              <li key={`${file.name}-${index}`} className="bg-muted flex max-w-full items-center gap-1 rounded-md py-0.5 pr-1 pl-2 text-xs">
                <span className="truncate">{file.name}</span>
                <button
                  type="button"
                  onClick={() => setFiles((current) => current.filter((_, at) => at !== index))}
                  aria-label={`${t("chat_page.forward.remove", "Remover ")}${file.name}`}
                  className="hover:bg-background rounded-full p-0.5"
                >
                  <X className="size-3" aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        )}
        <DialogFooter className="items-center sm:justify-between">
          <Button type="button" variant="ghost" size="sm" onClick={() => picker.current?.click()}>
            <Paperclip className="size-4" aria-hidden="true" />
            {t("chat_page.forward.attach", "Anexar arquivo")}
          </Button>
          <input
            ref={picker}
            type="file"
            multiple
            hidden
            tabIndex={-1}
            data-slot="forward-file-input"
            onChange={(event) => {
              addFiles(event.target.files ?? []);
              event.target.value = "";
            }}
          />
          <Button type="button" onClick={() => void submit()} disabled={!message || count === 0 || sending}>
            {label}
          </Button>
        </DialogFooter>
        {dragging && (
          <div className="border-vorn bg-background/90 pointer-events-none absolute inset-0 flex items-center justify-center rounded-2xl border-2 border-dashed text-sm font-medium">
            {t("chat_page.forward.drop", "Solte para anexar")}
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
