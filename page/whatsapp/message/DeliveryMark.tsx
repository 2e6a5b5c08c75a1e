import { Check, CheckCheck, Clock } from "lucide-react";
import type { WpMessage } from "../api/wp-records";

/** The delivery state of an outgoing message: a clock, one tick, two ticks, two blue ticks. */
export function DeliveryMark({ message }: { message: WpMessage }) {
  switch (message.status) {
    case "pending":
      return <Clock className="size-3.5" aria-label="Enviando" data-status="pending" />;
    case "sent":
      return <Check className="size-3.5" aria-label="Enviada" data-status="sent" />;
    case "delivered":
      return <CheckCheck className="size-3.5" aria-label="Entregue" data-status="delivered" />;
    case "read":
      return <CheckCheck className="size-3.5 text-sky-500" aria-label="Lida" data-status="read" />;
    case "failed":
      return message.retry ? (
        <button type="button" className="text-xs font-medium text-destructive underline" title={message.errorMessage ?? undefined} onClick={message.retry}>
          Reenviar
        </button>
      ) : (
        <span className="text-xs text-destructive">Falha</span>
      );
  }
}
