import { InputOtpGroup, InputOtpSeparator, InputOtpSlot } from "../../core/ui/input-otp";

/** The slots of a six-character code: three, a separator, three. */
export function CodeSlotGroups() {
  return (
    <>
      <InputOtpGroup>
        {[0, 1, 2].map((i) => (
          <InputOtpSlot key={i} index={i} className="size-12 text-lg" />
        ))}
      </InputOtpGroup>
      <InputOtpSeparator />
      <InputOtpGroup>
        {[3, 4, 5].map((i) => (
          <InputOtpSlot key={i} index={i} className="size-12 text-lg" />
        ))}
      </InputOtpGroup>
    </>
  );
}
