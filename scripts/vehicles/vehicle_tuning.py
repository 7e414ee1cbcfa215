"""Game values of the shipped vehicles and kits (docs/content.md, Vehicles, explains them).

Wheels may turn at most 20 rad/s (every vehicle body's limit), so a vehicle's top speed is about
20 × its drive wheels' radius; `targetVelocity` (degrees per second, negative: the wheels turn
clockwise to roll right) asks for a little more than that at full power on the rides tuned first;
the rides tuned since ask for 1 080 (18.8 rad/s), just under the limit: a wheel that spins free
(lifted, or slipping) then reaches its target and its free-spinning motor lets go, where a target
above the limit keeps the motor pushing against the cap, and the whole of its torque turns the
body nose up with no push on the ground to match. `centerOfMass` (optional) puts the main body's
centre of mass at that point of its frame (a SetCenterOfMass marker). `holdAngle` keeps the main
body at its angle while the engine runs (a VehicleFreeRotateZ, which the engine's stop lets go):
the light rides reared up under their riders otherwise. `motor` is each driven wheel's motor
torque at full power (N·m), `breakForce` and `breakTorque` the break values of every joint of the
vehicle (N, N·m); the torque stays well above the motor's, which the hinge itself carries."""
from art import circle, poly, rect, shade, tube

SOLID_LAYER = 10  # vehicle bodies the doll collides with
SIDE_LAYER = 11   # bodies beside the doll (wheels): they meet the ground and props, not the doll


def v(id, name, price, play, bonus, colour, target, motor, brk, torque, hold=1, engine=None, knock=14, **kw):
    d = {'id': id, 'itemName': name, 'price': price, 'playTime': play, 'bonusCoinEarn': bonus, 'colour': colour,
         'targetVelocity': target, 'motor': motor, 'breakForce': brk, 'breakTorque': torque, 'holdMultiple': hold,
         'engine': engine, 'knockSpeed': knock}
    d.update(kw)
    return d


PEDAL = {'kind': 'pedal', 'freq': 2400, 'rate': 9}
ROLL = {'kind': 'roll', 'freq': 900, 'rate': 14}

TUNING = {
    'Bicycle': v(0, 'Starter Bicycle', 0, 0, 1, '#E63946', -1300, 2500, 6000, 4000, engine=PEDAL),
    'Skate': v(1, 'Skateboard', 300, 5, 3, '#F4A261', -1080, 800, 3500, 1300, hold=2, engine=ROLL, wheel=0.7),
    'Scooter': v(2, 'Kick Scooter', 500, 8, 4, '#2EC4B6', -1080, 1400, 12000, 9000, hold=2, engine=dict(ROLL, freq=1300), wheel=0.75, holdAngle=True, centerOfMass=(0.5, 0.3)),
    'ShopCart': v(3, 'Shopping Cart', 800, 10, 5, '#9AA3AD', -1080, 1600, 10000, 7300, hold=2, engine=dict(ROLL, freq=700, rate=22), wheel=0.6, holdAngle=True, centerOfMass=(2.0, 0.3)),
    'WheelChair': v(4, 'Wheelchair', 1000, 12, 6, '#3A86FF', -1080, 2500, 20000, 4000, hold=2, engine=dict(PEDAL, freq=1500, rate=5), wheel=0.7, holdAngle=True),
    'Bed': v(5, 'Hospital Bed', 1500, 15, 8, '#8FB8DE', -1500, 1500, 6000, 2400, hold=2, engine=dict(ROLL, freq=500, rate=8), wheel=0.55),
    'Moped': v(6, 'Moped', 2000, 18, 10, '#32BB8F', -1080, 6000, 16000, 9600, hold=2,
               engine={'kind': 'motor', 'freq': 90, 'rate': 38, 'duty': 0.2, 'lowpass': 1800}, centerOfMass=(2, 0)),
    'Vespa': v(7, 'Vespa', 2500, 20, 11, '#F2C14E', -1350, 6000, 17000, 9600, hold=3,
               engine={'kind': 'motor', 'freq': 80, 'rate': 32, 'duty': 0.3, 'lowpass': 1500}),
    'Car': v(8, 'Family Car', 3500, 25, 13, '#E37115', -1300, 18000, 60000, 21000, hold=2,
             engine={'kind': 'motor', 'freq': 55, 'rate': 25}),
    'SportCar': v(9, 'Sports Car', 5000, 30, 15, '#E63946', -1450, 18000, 60000, 28800, hold=2,
                  engine={'kind': 'motor', 'freq': 70, 'rate': 45, 'drive': 3, 'lowpass': 2200}),
    'SportBike': v(10, 'Sports Bike', 6000, 35, 17, '#3A86FF', -1400, 9000, 15000, 14400, hold=3,
                   engine={'kind': 'motor', 'freq': 110, 'rate': 55, 'duty': 0.15, 'drive': 3, 'lowpass': 2600}, seatBack=-0.45, seatWidth=0.6),
    'Truck': v(11, 'Big Truck', 8000, 40, 20, '#457B9D', -1000, 45000, 160000, 200000, hold=3,
               engine={'kind': 'motor', 'freq': 40, 'rate': 18, 'duty': 0.35, 'lowpass': 800}),
}

# Plain kits: no action of their own. `at` is the kit's place on its part (the part's frame).
KITS = [
    {'id': 0, 'file': 'Helmet', 'itemName': 'Crash Helmet', 'price': 200, 'bonusCoinEarn': 2, 'part': 'Head',
     'at': (0.05, 0.95), 'mass': 2.5, 'order': 11, 'colliders': [('disc', 0, 0.1, 0.95)],
     'pictures': [poly([(-0.95, -0.05), (-0.9, 0.45), (-0.5, 0.9), (0.1, 1.05), (0.7, 0.85), (1.0, 0.3), (1.0, -0.05)], '#E63946'),
                  rect(0.45, -0.15, 1.1, 0.1, '#3A3D42', 0.05), tube([(-0.6, 0.8), (0.3, 1.0)], 0.16, '#F1FAEE')]},
    {'id': 1, 'file': 'Backpack', 'itemName': 'Backpack', 'price': 400, 'bonusCoinEarn': 3, 'part': 'Chest',
     'at': (-0.95, 0.45), 'mass': 6, 'order': 4, 'colliders': [('box', 0, 0, 0.7, 1.2)],
     'pictures': [rect(-0.4, -0.65, 0.35, 0.65, '#32BB8F', 0.22), rect(-0.5, -0.55, -0.2, 0.1, shade('#32BB8F', 0.8), 0.1),
                  tube([(0.3, 0.55), (0.55, 0.3)], 0.12, '#3A3D42')]},
    {'id': 2, 'file': 'CrashPad', 'itemName': 'Crash Pad', 'price': 700, 'bonusCoinEarn': 4, 'part': 'Hip',
     'at': (-0.8, 0), 'mass': 4, 'order': 6, 'colliders': [('box', -0.05, 0, 0.5, 1.2)],
     'pictures': [rect(-0.32, -0.62, 0.22, 0.62, '#F4A261', 0.2), rect(-0.3, -0.2, 0.2, 0.2, '#E63946', 0.08)]},
]
