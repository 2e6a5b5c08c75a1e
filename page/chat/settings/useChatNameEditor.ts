import { useState } from "react";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import type { ChatDetail } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { useUpdateChatDetails } from "./chat-mutations";
import { useEnvironmentSharing } from "./environment-sharing-slot";

/** Whether a typed name would change the chat: trimmed, not empty, different. */
export const isNameDirty = (chat: Pick<ChatDetail, "name"> | null | undefined, name: string) => !!chat && name.trim() !== "" && name.trim() !== (chat.name ?? "");

/** Renaming a chat in place; an environment's chat is renamed through its environment. */
export function useChatNameEditor(chat: ChatDetail | null | undefined) {
  const { updateChat } = useChatContext();
  const sharing = useEnvironmentSharing();
  const details = useUpdateChatDetails(chat ? String(chat.id) : "");
  const [name, setName] = useState(chat?.name ?? "");
  const [isEditingName, setEditing] = useState(false);
  const [isSaving, setSaving] = useState(false);
  // The field follows the chat when the chat or its name changes.
  const followed = `${chat?.id ?? ""}\u0000${chat?.name ?? ""}`;
  const [seen, setSeen] = useState(followed);
  if (seen !== followed) {
    setSeen(followed);
    setName(chat?.name ?? "");
  }

  const canRename = !!chat && chat.kind !== "direct";
  const nameDirty = isNameDirty(chat, name);

  const startEditing = () => {
    if (!chat || !canRename) return;
    setName(chat.name ?? "");
    setEditing(true);
  };
  const cancelEditing = () => {
    setName(chat?.name ?? "");
    setEditing(false);
  };
  const save = async () => {
    if (!chat || !nameDirty) return;
    const next = name.trim();
    setSaving(true);
    try {
      if (chat.kind === "environment") {
        if (!sharing || chat.environment_id === undefined) throw new Error("no environment to rename");
        await sharing.renameEnvironment(chat.environment_id, next);
      } else {
        await details.mutateAsync(next);
      }
      updateChat({ id: chat.id, name: next });
      setEditing(false);
      toast.success(i18n.t("chat_page.rename.saved", "Nome atualizado"));
    } catch {
      setName(chat.name ?? "");
      toast.error(i18n.t("chat_page.rename.failed", "Erro ao salvar nome"));
    } finally {
      setSaving(false);
    }
  };
  return { canRename, name, setName, isEditingName, nameDirty, isSaving, startEditing, cancelEditing, save };
}
