import { useMutation, useQueryClient } from "@tanstack/react-query";
import { whatsappKeys } from "./wp-keys";
import { whatsappService, type NumberFields } from "./wp-service";

type Id = string | number;

/** The writes of the numbers' settings; each success refreshes every WhatsApp cache, as the numbers' state reaches all of them. */
export function useNumberMutations() {
  const client = useQueryClient();
  const refresh = () => client.invalidateQueries({ queryKey: whatsappKeys.all });
  return {
    create: useMutation({ mutationFn: (fields: Omit<NumberFields, "send_attendant_name">) => whatsappService.createNumber(fields), onSuccess: refresh }),
    update: useMutation({ mutationFn: ({ id, fields }: { id: Id; fields: NumberFields }) => whatsappService.updateNumber(id, fields), onSuccess: refresh }),
    remove: useMutation({ mutationFn: (id: Id) => whatsappService.deleteNumber(id), onSuccess: refresh }),
    disconnect: useMutation({ mutationFn: (id: Id) => whatsappService.disconnectNumber(id), onSuccess: refresh }),
  };
}
