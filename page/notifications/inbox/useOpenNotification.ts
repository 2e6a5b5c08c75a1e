import { dispatchWindowEvent } from "../../core/events";
import { useQueryClient } from "@tanstack/react-query";
import { useNavigate, useLocation } from "react-router";
import { useEnterpriseContext } from "../../companies";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { useVerifyNotification } from "./notification-queries";
import { notificationClass, type NotificationRecord } from "./records";
import { chatMessagePath, whatsappRoute } from "./texts";
import type { CompanyPivot } from "../../companies";

const MARK_READ_AFTER_MS = 500;
const OPEN_AFTER_MS = 100;

/** Opening a row: its card, environment, chat or WhatsApp conversation; then it counts as read. */
export function useOpenNotification() {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const location = useLocation();
  const { enterprise } = useEnterpriseContext();
  const verify = useVerifyNotification();

  return (n: NotificationRecord) => {
    const companies = queryClient.getQueriesData<CompanyPivot[]>({ queryKey: ["enterprises"] }).flatMap(([, list]) => (Array.isArray(list) ? list : []));
    const match = companies.find((e) => String(e.enterprise.id) === String(n.enterprise_id) || String(e.enterprise_id) === String(n.enterprise_id))?.enterprise;
    const company = match?.uuid ?? enterprise?.uuid;
    const sameCompany = !n.enterprise_id || !enterprise || String(n.enterprise_id) === String(enterprise.id);
    const environmentUuid = n.environment?.uuid ?? undefined;
    const whatsapp =
      notificationClass(n) === "whatsapp_lead" ? whatsappRoute(company, n.card_id, { environmentId: n.environment_id, contactId: n.context?.contact_id, messageId: n.context?.message_id }) : null;
    if (whatsapp || n.notification_type !== "card") dispatchWindowEvent("vorn:close-task-details");
    if (whatsapp) navigate(whatsapp);
    else if (n.notification_type === "card") {
      const reference = n.card?.uuid ?? n.card?.id ?? n.card_id;
      if (reference !== null && reference !== undefined && company) {
        if (sameCompany) {
          // The task details follow `open_task` in the address.
          const params = new URLSearchParams(location.search);
          for (const name of ["open_subtask", "tab", "relation_view", "relation_from_title"]) params.delete(name);
          params.set("open_task", String(reference));
          setTimeout(() => navigate({ pathname: location.pathname, search: `?${params.toString()}` }, { replace: true }), OPEN_AFTER_MS);
        } else if (environmentUuid) navigate(`/c/${company}/e/${environmentUuid}/k?task_id=${reference}`);
        else {
          toast.error(i18n.t("error_opening_card", "Não foi possível abrir esta tarefa"));
          navigate(`/c/${company}`);
        }
      }
    } else if (n.notification_type === "environment" && n.environment_id && environmentUuid && company) navigate(`/c/${company}/e/${environmentUuid}/k`);
    else if (n.notification_type === "chat" && company) navigate(n.chat_id ? (chatMessagePath(company, n.chat_id, n.context?.message_id) ?? `/c/${company}/chat`) : `/c/${company}/chat`);
    if (!n.verified) setTimeout(() => verify.mutate(n.id), MARK_READ_AFTER_MS);
  };
}
