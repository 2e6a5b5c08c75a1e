import { Plus } from "lucide-react";
import { useContext, useState } from "react";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation, useNavigate, useParams } from "react-router";
import { CONNECTION_INVITE_DIALOG } from "../../connections";
import { DialogContext } from "../../core/boot/dialog-context";
import { WorkspaceTabs } from "../../core/components/WorkspaceTabs";
import { Button } from "../../core/ui/button";
import { ChatSearchBox } from "../search/ChatSearchBox";
import { NotificationPermissionBell } from "../search/NotificationPermissionBell";
import { CreateChannelDialog } from "./CreateChannelForm";
import { DirectoryList } from "./DirectoryList";
import { isDirectoryVariant, type DirectoryVariant } from "./directory-items";

/** The directories' frame: the four tabs and the "new" action of the channels and connections tabs. */
export default function ChatDirectoriesPage() {
  const { t } = useTranslation();
  const { enterprise_id: companyUuid = "" } = useParams();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  // the company frame holds the dialogs, the connection invite among them
  const dialogs = useContext(DialogContext);
  const [creating, setCreating] = useState(false);
  const last = pathname.split("/").filter(Boolean).at(-1);
  const active: DirectoryVariant = isDirectoryVariant(last) ? last : "people";
  const tabs = [
    { key: "people", label: t("people", "Pessoas") },
    { key: "environments", label: t("environments_text", "Ambientes") },
    { key: "channels", label: t("channels", "Canais") },
    { key: "connections", label: t("chat_page.sidebar.sections.connections", "Conexões externas") },
  ];
  const open = (chatId: string) => navigate(`/c/${companyUuid}/chat/${encodeURIComponent(chatId)}/messages`);
  return (
    <div data-slot="chat-directories" className="flex min-h-0 flex-1 flex-col">
      <header data-slot="page-header" className="flex min-h-14 items-center justify-between gap-4 px-4 pt-4 lg:px-6">
        <h1 className="truncate font-display text-xl font-semibold tracking-[-0.01em]">{t("chat_page.sidebar.nav.directories", "Diretórios")}</h1>
        <div className="flex shrink-0 items-center gap-2">
        <ChatSearchBox />
        <NotificationPermissionBell />
        {(active === "channels" || active === "connections") && (
          <Button size="sm" onClick={() => (active === "channels" ? setCreating(true) : dialogs?.openDialog(CONNECTION_INVITE_DIALOG))}>
            <Plus className="size-4" aria-hidden="true" />
            {t("new_task", "Novo")}
          </Button>
        )}
        </div>
      </header>
      <div className="px-4 pb-2 lg:px-6">
        <WorkspaceTabs ariaLabel={t("chat_page.sidebar.nav.directories", "Diretórios")} items={tabs} activeKey={active} onSelect={(key) => navigate(`/c/${companyUuid}/chat/directories/${key}`, { replace: true })} />
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Outlet />
      </div>
      <CreateChannelDialog open={creating} onOpenChange={setCreating} onCreated={open} />
    </div>
  );
}

export const PeopleDirectory = () => <DirectoryList variant="people" />;
export const EnvironmentsDirectory = () => <DirectoryList variant="environments" />;
export const ChannelsDirectory = () => <DirectoryList variant="channels" />;
export const ConnectionsDirectory = () => <DirectoryList variant="connections" />;
