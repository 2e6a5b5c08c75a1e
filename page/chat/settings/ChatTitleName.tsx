import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import type { ChatDetail } from "../api/chat-records";
import { hasFullAccess } from "./chat-rights";
import { useChatNameEditor } from "./useChatNameEditor";

/**
 * The chat page's title: renamed in place by a user with full access (Enter
 * or leaving the field saves, Escape cancels); for others it opens the
 * profile panel when the page has one.
 */
export function ChatTitleName({ chat, onOpenProfile }: { chat: ChatDetail; onOpenProfile: (() => void) | null }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const editor = useChatNameEditor(chat);
  const manage = editor.canRename && hasFullAccess(chat, user ? Number(user.id) : null);
  if (editor.isEditingName) {
    return (
      <input
        autoFocus
        data-slot="chat-title-field"
        value={editor.name}
        aria-label={t("chat_page.rename.edit", "Editar nome")}
        onChange={(event) => editor.setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") void editor.save();
          if (event.key === "Escape") editor.cancelEditing();
        }}
        onBlur={() => (editor.nameDirty ? void editor.save() : editor.cancelEditing())}
        className="min-w-0 rounded-md border bg-background px-2 text-xl font-semibold outline-none"
      />
    );
  }
  if (manage)
    return (
      <button type="button" title={t("chat_page.rename.edit", "Editar nome")} onClick={editor.startEditing} className="truncate hover:underline">
        {chat.name}
      </button>
    );
  if (onOpenProfile)
    return (
      <button type="button" onClick={onOpenProfile} className="truncate hover:underline">
        {chat.name}
      </button>
    );
  return <span className="truncate">{chat.name}</span>;
}
