import { Link2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { useChatContext } from "../chat-context";
import { OriginCompanyBadge } from "../common/OriginCompanyBadge";
import { hiddenItems, type DirectoryVariant } from "./directory-items";
import { useDirectories, useShowHiddenChat } from "./directory-query";
import { DirectoryRowIcon } from "./DirectoryRowIcon";

const TEXTS: Record<DirectoryVariant, [string, string, string]> = {
  people: ["Adicionar pessoa", "Pessoas que você ainda não tem na barra lateral.", "Nenhuma pessoa disponível."],
  environments: ["Exibir ambiente", "Ambientes ocultos da sua barra lateral.", "Nenhum ambiente disponível."],
  channels: ["Adicionar canal", "Canais ocultos da sua barra lateral.", "Nenhum canal disponível."],
  connections: ["Adicionar conexão externa", "Conexões externas ocultas da sua barra lateral.", "Nenhuma conexão disponível."],
};

export interface HiddenChatsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  variant: DirectoryVariant;
}

/** The chats hidden from one sidebar section; choosing one shows it there again. */
export function HiddenChatsDialog({ open, onOpenChange, variant }: HiddenChatsDialogProps) {
  const { t } = useTranslation();
  const { chats } = useChatContext();
  const directories = useDirectories(open);
  const show = useShowHiddenChat();
  const [title, description, empty] = TEXTS[variant];
  const items = hiddenItems(directories.data, chats, variant);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="hidden-chats-dialog" className="sm:max-w-[420px]">
        <DialogHeader>
          <DialogTitle>{t(`chat_page.hidden.${variant}.title`, title)}</DialogTitle>
          <DialogDescription>{t(`chat_page.hidden.${variant}.description`, description)}</DialogDescription>
        </DialogHeader>
        {directories.isLoading ? (
          <p className="py-4 text-sm text-muted-foreground">{t("chat_page.loading", "Carregando...")}</p>
        ) : items.length === 0 ? (
          <div className="py-4 text-center text-sm">
            <p className="font-medium">{t("chat_page.hidden.empty_title", "Nada por aqui")}</p>
            <p className="text-muted-foreground">{t(`chat_page.hidden.${variant}.empty`, empty)}</p>
          </div>
        ) : (
          <ul className="max-h-80 overflow-y-auto">
            {items.map((chat) => (
              <li key={chat.id}>
                <button
                  type="button"
                  data-slot="hidden-chat-row"
                  onClick={() => {
                    void show(chat);
                    onOpenChange(false);
                  }}
                  className="flex w-full items-center gap-2 rounded-md px-2 py-2 text-left text-sm hover:bg-accent"
                >
                  <DirectoryRowIcon chat={chat} />
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate">{chat.name}</span>
                    {chat.origin_enterprise ? (
                      <OriginCompanyBadge company={chat.origin_enterprise} />
                    ) : (
                      chat.is_external && (
                        <span className="inline-flex items-center gap-1 text-[11px] text-muted-foreground">
                          <Link2 className="size-3" aria-hidden="true" />
                          Vorn Connect
                        </span>
                      )
                    )}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </DialogContent>
    </Dialog>
  );
}
