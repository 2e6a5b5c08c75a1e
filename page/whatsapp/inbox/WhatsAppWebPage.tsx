import { useParams, useNavigate } from "react-router";
import { useEnterpriseContext } from "../../companies";
import { cn } from "../../core/ui";
import { wpInitials } from "../api/wp-records";
import { useWpContacts } from "../api/wp-queries";
import { WpThread } from "./WpThread";

/** The company's WhatsApp conversations: the contact list and the selected thread. */
export default function WhatsAppWebPage() {
  const { contactId, enterprise_id: companyParam } = useParams();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const contacts = useWpContacts("all");
  const rows = contacts.data?.pages.flatMap((page) => page.data) ?? [];
  const selected = rows.find((row) => row.id === contactId);

  return (
    <div className="flex h-full min-h-0">
      <nav className="flex w-80 shrink-0 flex-col overflow-y-auto border-r" aria-label="Conversas">
        {rows.map((row) => {
          const unread = row.unreadcount;
          return (
            <button
              key={row.id}
              type="button"
              data-contact-id={row.id}
              onClick={() => void navigate(`/c/${companyParam ?? ""}/whatsapp/${encodeURIComponent(row.id)}`)}
              className={cn("flex items-center gap-3 border-b px-3 py-2 text-left hover:bg-muted", row.id === contactId && "bg-muted")}
            >
              <span className="flex size-9 shrink-0 items-center justify-center rounded-full bg-emerald-600 text-xs font-semibold text-white">
                {wpInitials(row.name)}
              </span>
              <span className="min-w-0 flex-1">
                <span className="block truncate font-medium">{row.name}</span>
                <span className="block truncate text-xs text-muted-foreground">{String(row.last_message?.content ?? "")}</span>
              </span>
              {unread > 0 && (
                <span className="rounded-full bg-emerald-600 px-1.5 text-xs text-white" aria-label={`${unread} não lidas`} data-testid="wp-unread">
                  {unread}
                </span>
              )}
            </button>
          );
        })}
      </nav>
      {selected && enterprise ? (
        <WpThread key={selected.id} enterpriseId={enterprise.id} contact={selected} />
      ) : (
        <p className="m-auto text-sm text-muted-foreground">Selecione uma conversa</p>
      )}
    </div>
  );
}
